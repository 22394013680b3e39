#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Renderable.h"
#include "platform/render/RenderList.h"

namespace plat {

std::vector<Renderable*> SceneRenderer::Collect(const Scene& scene) {
  std::vector<Renderable*> out;
  scene.ForEachObject([&](GameObject& obj) {
    if (obj.destroyed() || !obj.activeInHierarchy()) return;
    for (auto& c : obj.components())
      if (auto* r = dynamic_cast<Renderable*>(c.get()); r && !c->destroyed() && r->enabled())
        out.push_back(r);
  });
  std::stable_sort(out.begin(), out.end(),
                   [](Renderable* a, Renderable* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void SceneRenderer::Draw(Scene& scene, Renderer& renderer, const Camera& camera) {
  // Collect first (a Draw that adds objects does not disturb the walk) and hold weak handles:
  // a Draw that destroys a later renderable at once makes it skip, not crash.
  const std::vector<std::weak_ptr<Component>> handles = scene.System<RenderList>().Current();
  for (auto& h : handles)
    if (auto c = h.lock(); c && !c->destroyed())
      static_cast<Renderable*>(c.get())->Draw(renderer, camera);
}

}  // namespace plat
