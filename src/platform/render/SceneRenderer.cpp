#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Renderable.h"
#include "platform/render/RenderList.h"

namespace plat {
namespace {

// Adds the enabled renderables of `obj` and its active subtree in tree order. An inactive
// object's descendants are all inactive in the hierarchy; a destroyed one's may not be.
void CollectFrom(const GameObject& obj, std::vector<Renderable*>& out) {
  if (!obj.activeSelf()) return;
  if (!obj.destroyed())
    for (auto& c : obj.components())
      if (auto* r = dynamic_cast<Renderable*>(c.get()); r && !c->destroyed() && r->enabled())
        out.push_back(r);
  for (auto& child : obj.children()) CollectFrom(*child, out);
}

}  // namespace

std::vector<Renderable*> SceneRenderer::Collect(const Scene& scene, bool sorted) {
  std::vector<Renderable*> out;
  for (auto& root : scene.roots()) CollectFrom(*root, out);
  if (sorted)
    std::stable_sort(out.begin(), out.end(),
                     [](Renderable* a, Renderable* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void SceneRenderer::Draw(Scene& scene, Renderer& renderer, const Camera& camera) {
  // The list as it stands before the first draw (a draw that makes objects changes it only
  // for the next frame), walked by index; a draw that destroys a later renderable at once
  // expires its handle, and it is skipped.
  const std::vector<std::weak_ptr<Component>>& handles = scene.System<RenderList>().Current();
  for (size_t i = 0; i < handles.size(); ++i)
    if (auto c = handles[i].lock(); c && !c->destroyed())
      static_cast<Renderable*>(c.get())->Draw(renderer, camera);
}

}  // namespace plat
