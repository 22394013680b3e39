#pragma once
// Reading and writing one packed record under a preference-store key, keeping bad data aside.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Tools.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"

/// A preference-store key holding one record in the packed JSON form. Stored text that cannot
/// be read, or that had to be mended on loading, is copied byte for byte to its own file in the
/// data folder (plat::AsideFiles) before anything is written over it; when that copy cannot be
/// made, the stored text is left in the preference file untouched for this run.
class SaveSlot {
 public:
  /// How a read ended.
  enum class ReadResult { Loaded, Mended, Missing, Unreadable };

  /// Brings a read record into range; one message per change (empty: nothing changed).
  template <class T>
  using Mend = std::function<std::vector<std::string>(T&)>;

  /// Reads and unpacks the record under `key`. Missing: nothing stored (first start), nothing
  /// set aside. Unreadable: the stored value was kept aside and logged; the caller writes
  /// defaults. Mended: `mend` changed the record; each change is logged, the stored text is
  /// kept aside and the mended record written back.
  template <class T>
  static ReadResult Read(plat::PrefStore& store, const std::string& key, T& out,
                         const Mend<T>& mend = {}) {
    MoveOldCopies(store, key);
    if (!store.HasKey(key)) return ReadResult::Missing;
    // A sentinel that no packed text can be tells an integer value from an empty string.
    static const std::string kNotText("\x01");
    std::string text = store.GetString(key, kNotText);
    if (text != kNotText) {
      if (auto record = Tools::ToObject<T>(text, true)) {
        std::vector<std::string> mends = mend ? mend(*record) : std::vector<std::string>{};
        out = std::move(*record);
        if (mends.empty()) return ReadResult::Loaded;
        for (auto& m : mends) plat::Log::Warning("stored data \"" + key + "\": " + m);
        KeepAside(store, key, text, "was mended");
        Write(store, key, out);
        return ReadResult::Mended;
      }
    }
    KeepAside(store, key, text == kNotText ? std::to_string(store.GetInt64(key)) : text,
              "cannot be read");
    return ReadResult::Unreadable;
  }

  /// Packs `record`, stores it under `key` and flushes the store to disk; false when the file
  /// could not be written (the store keeps the change pending).
  template <class T>
  static bool Write(plat::PrefStore& store, const std::string& key, const T& record) {
    return WriteText(store, key, Tools::ToJson(record, true));
  }
  /// Stores already packed text under `key` and flushes; false when the flush failed.
  static bool WriteText(plat::PrefStore& store, const std::string& key, std::string packed);
  /// The same, with the file written on the store's writing thread (PrefStore::SaveSoon).
  static void WriteTextSoon(plat::PrefStore& store, const std::string& key, std::string packed);

 private:
  /// Copies `bytes`, the stored value of `key`, to a kept file and logs it with `why`; when no
  /// file can be written the stored value is kept in the preference file instead.
  static void KeepAside(plat::PrefStore& store, const std::string& key, const std::string& bytes,
                        const std::string& why);
  /// Earlier versions kept bad data under "<key>.unreadable", "<key>.unreadable.2", ... inside
  /// the preference file; those values move to kept files and leave the preference file.
  static void MoveOldCopies(plat::PrefStore& store, const std::string& key);
};
