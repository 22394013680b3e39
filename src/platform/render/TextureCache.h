#pragma once
// Textures shared by name (generated art made once per renderer).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace plat {

class Texture;

/// A name → texture map. Factories run on the first request; a failed factory is retried later.
class TextureCache {
 public:
  using Factory = std::function<std::shared_ptr<Texture>()>;
  /// The texture named `name`, made by `make` when not cached yet (nullptr when that fails).
  std::shared_ptr<Texture> GetOrCreate(const std::string& name, const Factory& make);
  /// The cached texture, or nullptr.
  std::shared_ptr<Texture> Find(const std::string& name) const;
  void Put(const std::string& name, std::shared_ptr<Texture> tex);
  /// The one texture kept under `slot`, made by `make` when the slot is empty or was filled for
  /// another `key` (the old texture is dropped first, so a slot never holds two pictures).
  std::shared_ptr<Texture> GetOrReplace(const std::string& slot, const std::string& key,
                                        const Factory& make);
  void Remove(const std::string& name) {
    items_.erase(name);
    keys_.erase(name);
  }
  void Clear() {
    items_.clear();
    keys_.clear();
  }
  /// Textures held, and the bytes of their pixels.
  size_t size() const { return items_.size(); }
  int64_t bytes() const;

 private:
  std::map<std::string, std::shared_ptr<Texture>> items_;
  std::map<std::string, std::string> keys_;  // what each slot of GetOrReplace holds
};

}  // namespace plat
