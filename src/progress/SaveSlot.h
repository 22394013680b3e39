#pragma once
// Reading and writing one packed record under a preference-store key, keeping bad data aside.
#include <optional>
#include <string>

#include "foundation/Tools.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"

/// A preference-store key holding one record in the packed JSON form. Stored text that cannot
/// be read is copied, byte for byte, to a fresh key "<key>.unreadable" (".unreadable.2", ... when
/// that is taken, so an earlier copy is never overwritten) before the caller writes defaults.
class SaveSlot {
 public:
  /// How a read ended.
  enum class ReadResult { Loaded, Missing, Unreadable };

  /// Reads and unpacks the record under `key`. Missing: nothing stored (first start), nothing
  /// set aside. Unreadable: the stored value was kept aside (see KeptAsideKey) and logged.
  template <class T>
  static ReadResult Read(plat::PrefStore& store, const std::string& key, T& out) {
    if (!store.HasKey(key)) return ReadResult::Missing;
    // A sentinel that no packed text can be tells an integer value from an empty string.
    static const std::string kNotText("\x01");
    std::string text = store.GetString(key, kNotText);
    if (text != kNotText) {
      if (auto record = Tools::ToObject<T>(text, true)) {
        out = std::move(*record);
        return ReadResult::Loaded;
      }
    }
    std::string aside = KeepAside(store, key, text == kNotText ? std::nullopt
                                                               : std::optional<std::string>(text));
    plat::Log::Error("stored data \"" + key + "\" cannot be read; it is kept under \"" + aside +
                     "\" and defaults are used");
    return ReadResult::Unreadable;
  }

  /// Packs `record`, stores it under `key` and flushes the store to disk.
  template <class T>
  static void Write(plat::PrefStore& store, const std::string& key, const T& record) {
    WriteText(store, key, Tools::ToJson(record, true));
  }
  /// Stores already packed text under `key` and flushes.
  static void WriteText(plat::PrefStore& store, const std::string& key, std::string packed);

  /// The first free key of the form "<key>.unreadable", "<key>.unreadable.2", ...
  static std::string FreeAsideKey(const plat::PrefStore& store, const std::string& key);

 private:
  /// Copies the stored value of `key` (its text, or its integer when `text` is empty) to a free
  /// aside key and flushes; returns that key.
  static std::string KeepAside(plat::PrefStore& store, const std::string& key,
                               const std::optional<std::string>& text);
};
