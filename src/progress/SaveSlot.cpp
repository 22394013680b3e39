#include "progress/SaveSlot.h"

void SaveSlot::WriteText(plat::PrefStore& store, const std::string& key, std::string packed) {
  store.SetString(key, std::move(packed));
  store.Save();
}

std::string SaveSlot::FreeAsideKey(const plat::PrefStore& store, const std::string& key) {
  std::string aside = key + ".unreadable";
  for (int n = 2; store.HasKey(aside); ++n) aside = key + ".unreadable." + std::to_string(n);
  return aside;
}

std::string SaveSlot::KeepAside(plat::PrefStore& store, const std::string& key,
                                const std::optional<std::string>& text) {
  std::string aside = FreeAsideKey(store, key);
  if (text)
    store.SetString(aside, *text);
  else
    store.SetInt64(aside, store.GetInt64(key));
  store.Save();
  return aside;
}
