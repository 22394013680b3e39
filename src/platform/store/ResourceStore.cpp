/*
 * Finds text, bytes and pictures by a path without extension, either from generators registered in
 * code or from files under one root folder. A path is first checked as text and then resolved on
 * disk, so neither ".." nor a symbolic link can lead out of the root. For bytes and pictures a
 * registered generator takes the place of the file. Generated bytes and all pictures are cached in
 * one shared, locked state, while text and bytes read from files are read again on each call.
 */
#include "platform/store/ResourceStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/store/Log.h"

namespace plat {
namespace fs = std::filesystem;
namespace {

// The mutex is recursive because LoadPicture holds it while Resolve calls Root, which locks it
// again. std::less<> lets the maps be searched with a string_view without building a string.
struct Store {
  std::recursive_mutex mutex;
  fs::path root;  // empty: the default
  std::map<std::string, ResourceStore::PictureGenerator, std::less<>> pictureGenerators;
  std::map<std::string, ResourceStore::BytesGenerator, std::less<>> bytesGenerators;
  std::map<std::string, std::shared_ptr<SDL_Surface>, std::less<>> pictures;
  std::map<std::string, ResourceStore::Bytes, std::less<>> generatedBytes;
};

// Built on first use, so generators can be registered even from static initialisers in other
// source files.
Store& S() {
  static Store s;
  return s;
}

// An installed program keeps its resources in <prefix>/share/velvetcue/resources beside its
// <prefix>/bin folder.
fs::path InstalledRoot() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  // SDL's base path ends in a separator, so the first parent_path only strips that: "/opt/x/bin/"
  // becomes "/opt/x/bin", then "/opt/x".
  fs::path dir = fs::path(base).parent_path().parent_path() / "share" / "velvetcue" / "resources";
  SDL_free(base);
  std::error_code ec;
  return fs::is_directory(dir, ec) ? dir : fs::path();
}

fs::path DefaultRoot() {
  // An empty variable counts as unset; a set one wins without a check that the folder exists.
  if (const char* env = std::getenv("VELVETCUE_RESOURCES"); env && *env) return env;
  if (fs::path installed = InstalledRoot(); !installed.empty()) return installed;
  return VC_RESOURCES_DIR;
}

// The lexical checks of a resource path; logs and returns false for a bad one.
bool PathIsSafe(std::string_view path, bool allowEmpty) {
  auto refuse = [&](const char* why) {
    Log::Error("Resources: refused path \"" + std::string(path) + "\": " + why);
    return false;
  };
  if (path.empty()) return allowEmpty || refuse("empty");
  if (path.find('\0') != std::string_view::npos) return refuse("contains a NUL character");
  if (path.find('\\') != std::string_view::npos) return refuse("contains a backslash");
  if (path.front() == '/') return refuse("absolute paths are not resources");
  // Compares whole path elements, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : fs::path(path))
    if (part == "..") return refuse("\"..\" leaves the resource folder");
  return true;
}

// Resolves symbolic links in both paths, which the lexical checks cannot see, and compares element
// by element: with root "/d/res", the file "/d/res2/x" differs at "res2" and is outside, though
// the text begins alike. A path that cannot be resolved counts as outside.
bool IsWithin(const fs::path& file, const fs::path& root) {
  std::error_code ec;
  const fs::path f = fs::weakly_canonical(file, ec);
  if (ec) return false;
  const fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
  // A trailing empty element of the root ("dir/") matches anything.
  return ri == r.end() || (std::next(ri) == r.end() && ri->empty());
}

// The file for a checked path, or nullopt (logged) when it resolves outside the root.
std::optional<fs::path> Inside(const fs::path& file, std::string_view path) {
  if (IsWithin(file, ResourceStore::Root())) return file;
  Log::Error("Resources: refused path \"" + std::string(path) + "\": it leads outside the resource folder");
  return std::nullopt;
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) {
    Log::Error("Resources: cannot read " + file.string());
    return std::nullopt;
  }
  return out.str();
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

void ResourceStore::SetRoot(const fs::path& root) {
  std::lock_guard lock(S().mutex);
  S().root = root;
}

// Returns a copy, since another thread may change the root once the lock is released. The default
// is worked out anew on each call.
fs::path ResourceStore::Root() {
  std::lock_guard lock(S().mutex);
  return S().root.empty() ? DefaultRoot() : S().root;
}

std::optional<fs::path> ResourceStore::Resolve(std::string_view path) {
  if (!PathIsSafe(path, false)) return std::nullopt;
  return Inside(Root() / fs::path(path), path);
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path) {
  const auto base = Resolve(path);
  if (!base) return std::nullopt;
  for (const char* ext : {".json", ".txt"}) {
    // concat appends where replace_extension would cut: "v1.2" becomes "v1.2.json", not "v1.json".
    const fs::path file = fs::path(*base).concat(ext);
    // The file with its extension may itself be a link, so it is checked again after the bare
    // path.
    if (!IsFile(file) || !Inside(file, path)) continue;
    auto text = ReadFile(file);
    if (!text) return std::nullopt;
    // Editors sometimes write a byte-order mark; the text starts after it.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
    return text;
  }
  return std::nullopt;
}

int ResourceStore::CountText(std::string_view folder) {
  if (!PathIsSafe(folder, true)) return 0;
  const auto dir = Inside(Root() / fs::path(folder), folder);
  if (!dir) return 0;
  // A set of stems, so "1.json" and "1.txt" count once, as LoadText would load just one of them. A
  // missing folder gives 0.
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if ((p.extension() == ".json" || p.extension() == ".txt") && IsFile(p))
      names.insert(p.stem().string());
  }
  return static_cast<int>(names.size());
}

std::optional<ResourceStore::Bytes> ResourceStore::LoadBytes(
    std::string_view path, const std::vector<std::string>& extensions) {
  return ReadBytes(path, extensions, false);
}

std::optional<ResourceStore::Bytes> ResourceStore::TakeBytes(
    std::string_view path, const std::vector<std::string>& extensions) {
  return ReadBytes(path, extensions, true);
}

std::optional<ResourceStore::Bytes> ResourceStore::ReadBytes(
    std::string_view path, const std::vector<std::string>& extensions, bool take) {
  if (!PathIsSafe(path, false)) return std::nullopt;
  BytesGenerator generator;
  {
    std::lock_guard lock(S().mutex);
    auto& s = S();
    if (auto it = s.generatedBytes.find(path); it != s.generatedBytes.end()) {
      if (!take) return it->second;
      // Moves the bytes out and drops the entry, so the next request runs the generator again.
      Bytes out = std::move(it->second);
      s.generatedBytes.erase(it);
      return out;
    }
    if (auto gen = s.bytesGenerators.find(path); gen != s.bytesGenerators.end())
      generator = gen->second;
  }
  if (generator) {
    // Generate outside the lock so a slow generator does not hold up other loads; when two
    // threads race, the first result is kept and both return it.
    Bytes made = generator();
    // Taken bytes never enter the cache, so the caller holds the sole copy.
    if (take) return made;
    std::lock_guard lock(S().mutex);
    return S().generatedBytes.emplace(std::string(path), std::move(made)).first->second;
  }
  const auto base = Resolve(path);
  if (!base) return std::nullopt;
  for (const auto& ext : extensions) {
    const fs::path file = fs::path(*base).concat(ext);
    if (!IsFile(file) || !Inside(file, path)) continue;
    auto data = ReadFile(file);
    if (!data) return std::nullopt;
    return Bytes(data->begin(), data->end());
  }
  return std::nullopt;
}

void ResourceStore::ForgetBytes(std::string_view path) {
  std::lock_guard lock(S().mutex);
  if (auto it = S().generatedBytes.find(path); it != S().generatedBytes.end())
    S().generatedBytes.erase(it);
}

void ResourceStore::RegisterGeneratedBytes(const std::string& path, BytesGenerator generator) {
  std::lock_guard lock(S().mutex);
  S().generatedBytes.erase(path);
  S().bytesGenerators[path] = std::move(generator);
}

std::shared_ptr<SDL_Surface> ResourceStore::LoadPicture(std::string_view path) {
  if (!PathIsSafe(path, false)) return nullptr;
  // Held through generating or decoding, unlike in ReadBytes, so racing threads get one shared
  // surface. Failures are not cached and are tried again on the next call.
  std::lock_guard lock(S().mutex);
  auto& s = S();
  if (auto it = s.pictures.find(path); it != s.pictures.end()) return it->second;
  SDL_Surface* surface = nullptr;
  if (auto gen = s.pictureGenerators.find(path); gen != s.pictureGenerators.end()) {
    // The generator hands over ownership of its surface, which SDL_FreeSurface releases with the
    // last reference.
    surface = gen->second();
    if (!surface) {
      Log::Error("Resources: the generated picture \"" + std::string(path) + "\" could not be made");
      return nullptr;
    }
  } else {
    const auto base = Resolve(path);
    if (!base) return nullptr;
    const fs::path file = fs::path(*base).concat(".png");
    if (!IsFile(file) || !Inside(file, path)) return nullptr;
    surface = IMG_Load(file.c_str());
    if (!surface) {
      Log::Error("Resources: cannot read picture " + file.string() + ": " + IMG_GetError());
      return nullptr;
    }
  }
  std::shared_ptr<SDL_Surface> picture(surface, SDL_FreeSurface);
  s.pictures.emplace(std::string(path), picture);
  return picture;
}

void ResourceStore::RegisterGenerated(const std::string& path, PictureGenerator generator) {
  std::lock_guard lock(S().mutex);
  // Drops the picture made earlier, which would otherwise hide the new generator.
  S().pictures.erase(path);
  S().pictureGenerators[path] = std::move(generator);
}

void ResourceStore::ClearCache() {
  std::lock_guard lock(S().mutex);
  // Callers' shared pointers keep their surfaces alive; only the cache's references go.
  S().pictures.clear();
  S().generatedBytes.clear();
}

void ResourceStore::Reset() {
  std::lock_guard lock(S().mutex);
  auto& s = S();
  s.root.clear();
  s.pictureGenerators.clear();
  s.bytesGenerators.clear();
  s.pictures.clear();
  s.generatedBytes.clear();
}

}  // namespace plat
