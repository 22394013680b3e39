#pragma once
// The renderables of a scene, looked up again only after the scene's structure changed.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace plat {

class Component;
class Scene;

/// Keeps the active, enabled Renderables of its scene in tree order, walking the scene's
/// objects again only when objects or components were made, moved, (de)activated, enabled,
/// disabled or destroyed (Scene::structureVersion); each frame it only sorts them by their
/// sorting order and leaves out any that went since.
class RenderList : public SceneSystem {
 public:
  explicit RenderList(Scene& scene) : scene_(scene) {}
  /// The renderables to draw now in drawing order, as handles (a draw may destroy a later one).
  const std::vector<std::weak_ptr<Component>>& Current();
  void OnSceneEnd() override;

 private:
  Scene& scene_;
  uint64_t version_ = 0;
  std::vector<std::weak_ptr<Component>> listed_;  // as of version_, in tree order
  std::vector<std::weak_ptr<Component>> drawn_;
};

}  // namespace plat
