/*
 * Starts two parallel 0.8 s tweens, growth and fade-out, and lets the end of the fade end the
 * effect.
 */
#include "presentation/UIEffect_MainBallProtectLight.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Image.h"

void UIEffect_MainBallProtectLight::Start() {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) return;
  auto& tw = engine->tweens();
  tw.Scale(gameObject(), {1.8, 1.8, 1.8}, 0.8);
  std::weak_ptr<plat::Image> img = image;
  // The completion tests this weak handle first, since the captured raw pointer dangles once the
  // component is gone.
  std::weak_ptr<plat::Component> self = weak_from_this();
  tw.Fade(
        &gameObject(),
        [img] {
          auto i = img.lock();
          return i ? double(i->color.a) : 0.0;
        },
        [img](double a) {
          if (auto i = img.lock()) i->color.a = float(a);
        },
        0, 0.8)
      .OnComplete([this, self] {
        if (!self.expired()) DestroySelf();
      });
}
