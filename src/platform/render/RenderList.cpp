/*
 * Caches a scene's renderables in drawing order. Current rebuilds the list when the structure
 * version differs or a handle has expired, and otherwise just compares sorting orders; either kind
 * of change leads to Sort, which refills the returned handles.
 */
#include "platform/render/RenderList.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Renderable.h"
#include "platform/render/SceneRenderer.h"

namespace plat {

void RenderList::Rebuild() {
  listed_.clear();
  for (Renderable* r : SceneRenderer::Collect(scene_, /*sorted=*/false))
    listed_.push_back({r->weak_from_this(), r, r->sortingOrder});
  version_ = scene_.structureVersion();
}

void RenderList::Sort() {
  // What SceneRenderer::Collect gives: by sorting order, equal orders in tree order.
  std::vector<const Listed*> order;
  order.reserve(listed_.size());
  for (const Listed& l : listed_) order.push_back(&l);
  // Sorts pointers, leaving listed_ in tree order, so that ties still resolve by tree order in
  // later sorts.
  std::stable_sort(order.begin(), order.end(),
                   [](const Listed* a, const Listed* b) { return a->order < b->order; });
  drawn_.clear();
  for (const Listed* l : order) drawn_.push_back(l->handle);
}

const std::vector<std::weak_ptr<Component>>& RenderList::Current() {
  bool sort = false;
  if (version_ != scene_.structureVersion()) {
    Rebuild();
    sort = true;
  } else {
    for (Listed& l : listed_) {
      // Must come before the raw pointer is read below. Rebuild replaces listed_, so the loop has
      // to stop there.
      if (l.handle.expired()) {  // gone without a structure change: look again
        Rebuild();
        sort = true;
        break;
      }
      if (l.renderable->sortingOrder != l.order) {
        l.order = l.renderable->sortingOrder;
        sort = true;
      }
    }
  }
  if (sort) Sort();
  return drawn_;
}

void RenderList::OnSceneEnd() {
  listed_.clear();
  drawn_.clear();
  version_ = 0;
}

}  // namespace plat
