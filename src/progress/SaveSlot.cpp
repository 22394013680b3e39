#include "progress/SaveSlot.h"

#include "platform/store/AsideFiles.h"

bool SaveSlot::WriteText(plat::PrefStore& store, const std::string& key, std::string packed) {
  store.SetString(key, std::move(packed));
  return store.Save();
}

void SaveSlot::WriteTextSoon(plat::PrefStore& store, const std::string& key, std::string packed) {
  store.SetString(key, std::move(packed));
  store.SaveSoon();
}

void SaveSlot::KeepAside(plat::PrefStore& store, const std::string& key, const std::string& bytes,
                         const std::string& why) {
  std::optional<std::filesystem::path> file;
  if (!store.Folder().empty()) file = plat::AsideFiles::Keep(store.Folder(), key, bytes);
  if (file) {
    plat::Log::Error("stored data \"" + key + "\" " + why + "; the stored text is kept in " +
                     file->filename().string() + " in the data folder");
    return;
  }
  if (store.Folder().empty()) {
    plat::Log::Error("stored data \"" + key + "\" " + why + "; nothing is on disk to keep");
    return;
  }
  store.KeepStored(key);
  plat::Log::Error("stored data \"" + key + "\" " + why +
                   "; it could not be copied, so the preference file keeps it unchanged and "
                   "this run's changes to it are not saved");
}

void SaveSlot::MoveOldCopies(plat::PrefStore& store, const std::string& key) {
  if (store.Folder().empty()) return;
  const std::string prefix = key + ".unreadable";
  bool moved = false;
  for (const std::string& old : store.Keys()) {
    if (old.compare(0, prefix.size(), prefix) != 0) continue;
    std::string bytes = store.GetString(old, std::to_string(store.GetInt64(old)));
    if (!plat::AsideFiles::Keep(store.Folder(), old, bytes)) return;  // logged; stays for now
    store.DeleteKey(old);
    moved = true;
  }
  if (!moved) return;
  plat::Log::Info("stored data \"" + key + "\": earlier kept copies moved out of the preference "
                  "file into their own files");
  store.Save();
}
