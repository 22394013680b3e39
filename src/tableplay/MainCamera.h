#pragma once
// The main scene's top-down camera as a scene object, so managers can find and size it.
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

/// On "Main Camera". The window loop draws the main scene through `camera`.
class MainCamera : public plat::Component {
 public:
  static constexpr const char* kPath = "Main Camera";
  /// The main scene's camera component, cached; nullptr when absent.
  static MainCamera* Instance();
  plat::Camera camera;
};
