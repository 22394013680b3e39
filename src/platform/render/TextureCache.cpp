#include "platform/render/TextureCache.h"

#include "platform/render/Texture.h"

namespace plat {

std::shared_ptr<Texture> TextureCache::GetOrCreate(const std::string& name, const Factory& make) {
  if (auto it = items_.find(name); it != items_.end()) return it->second;
  auto tex = make ? make() : nullptr;
  if (tex) items_[name] = tex;
  return tex;
}

int64_t TextureCache::bytes() const {
  int64_t sum = 0;
  for (auto& [name, tex] : items_) sum += int64_t(tex->width()) * tex->height() * 4;
  return sum;
}

std::shared_ptr<Texture> TextureCache::Find(const std::string& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

void TextureCache::Put(const std::string& name, std::shared_ptr<Texture> tex) {
  if (tex) items_[name] = std::move(tex);
}

std::shared_ptr<Texture> TextureCache::GetOrReplace(const std::string& slot, const std::string& key,
                                                    const Factory& make) {
  auto it = items_.find(slot);
  if (it != items_.end() && keys_[slot] == key) return it->second;
  Remove(slot);
  auto tex = make ? make() : nullptr;
  if (tex) {
    items_[slot] = tex;
    keys_[slot] = key;
  }
  return tex;
}

}  // namespace plat
