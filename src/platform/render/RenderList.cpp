#include "platform/render/RenderList.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Renderable.h"
#include "platform/render/SceneRenderer.h"

namespace plat {

const std::vector<std::weak_ptr<Component>>& RenderList::Current() {
  if (version_ != scene_.structureVersion()) {
    listed_.clear();
    for (Renderable* r : SceneRenderer::Collect(scene_)) listed_.push_back(r->weak_from_this());
    version_ = scene_.structureVersion();
  }
  // What SceneRenderer::Collect would give: the same checks, the same stable order.
  struct Item {
    int order;
    std::weak_ptr<Component> handle;
  };
  std::vector<Item> items;
  items.reserve(listed_.size());
  for (const auto& h : listed_) {
    auto c = h.lock();
    if (!c || c->destroyed() || !c->enabled() || c->gameObject().destroyed() ||
        !c->gameObject().activeInHierarchy())
      continue;
    items.push_back({static_cast<Renderable*>(c.get())->sortingOrder, h});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.order < b.order; });
  drawn_.clear();
  for (auto& i : items) drawn_.push_back(std::move(i.handle));
  return drawn_;
}

void RenderList::OnSceneEnd() {
  listed_.clear();
  drawn_.clear();
  version_ = 0;
}

}  // namespace plat
