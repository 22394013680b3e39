#pragma once
// The renderables of a scene, looked up again only after the scene's structure changed.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace plat {

class Component;
class Renderable;
class Scene;

/// Keeps the active, enabled Renderables of its scene in drawing order, walking the scene's
/// objects again only when objects or components were made, moved, (de)activated, enabled,
/// disabled or destroyed (Scene::structureVersion: every change of what is drawn moves it).
/// Other frames only compare the sorting orders with the last ones and sort again when one
/// changed.
class RenderList : public SceneSystem {
 public:
  explicit RenderList(Scene& scene) : scene_(scene) {}
  /// The renderables to draw now in drawing order, as handles (a draw may destroy a later one).
  const std::vector<std::weak_ptr<Component>>& Current();
  void OnSceneEnd() override;

 private:
  struct Listed {
    std::weak_ptr<Component> handle;
    Renderable* renderable;  // read only while the handle has not expired
    int order;               // its sorting order when the list was last sorted
  };
  void Rebuild();
  void Sort();

  Scene& scene_;
  uint64_t version_ = 0;
  std::vector<Listed> listed_;  // as of version_, in tree order
  std::vector<std::weak_ptr<Component>> drawn_;
};

}  // namespace plat
