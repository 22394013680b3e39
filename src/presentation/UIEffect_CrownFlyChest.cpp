/*
 * Flies the effect in screen space by tweening one progress value from 0 to 1, so both coordinates
 * stay on a straight line.
 */
#include "presentation/UIEffect_CrownFlyChest.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"

void UIEffect_CrownFlyChest::Init(plat::Vec3 start, plat::Vec3 end) {
  plat::Vec2 a{start.x, start.y}, b{end.x, end.y};
  SetScreenPosition(a);
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) return;
  auto progress = std::make_shared<double>(0);
  std::weak_ptr<plat::Component> self = weak_from_this();
  engine->tweens()
      .Float(&gameObject(), [progress] { return *progress; },
             [this, self, progress, a, b](double t) {
               *progress = t;
               // With a = (100, 200) and b = (300, 400), t = 0.5 gives (200, 300).
               if (!self.expired()) SetScreenPosition(a + (b - a) * t);
             },
             1.0, 1.0)
      .OnComplete([this, self] {
        if (!self.expired()) DestroySelf();
      });
}
