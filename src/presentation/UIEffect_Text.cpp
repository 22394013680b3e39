/*
 * Sets the text, then starts three tweens at once: a fade, a rise and a shorter bounce in scale.
 * The rise owns the ending, since its completion runs the callback and then destroys the effect.
 */
#include "presentation/UIEffect_Text.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void UIEffect_Text::Play(const std::string& content) {
  if (auto t = text_content.lock()) t->text = content;
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) return;
  auto& tw = engine->tweens();
  plat::GameObject* go = &gameObject();
  std::weak_ptr<plat::CanvasGroup> group = cg;
  plat::CanvasGroup::FadeTo(tw, go, group, 0, 3.0);
  std::weak_ptr<plat::RectTransform> rect = go->GetComponentHandle<plat::RectTransform>();
  double startY = 0;
  // The rise is relative to where the text stands now: from y 40 it ends at 190.
  if (auto r = rect.lock()) startY = r->anchoredPosition.y;
  std::weak_ptr<plat::Component> self = weak_from_this();
  tw.Float(go,
           [rect] {
             auto r = rect.lock();
             return r ? r->anchoredPosition.y : 0.0;
           },
           [rect](double v) {
             if (auto r = rect.lock()) r->anchoredPosition.y = v;
           },
           startY + 150, 3.0)
      .OnComplete([this, self] {
        if (self.expired()) return;
        RunCall();
        DestroySelf();
      });
  // The scale is zeroed before its tween is created, so the growth starts from nothing.
  go->transform().SetLocalScale({0, 0, 0});
  tw.Scale(*go, {1, 1, 1}, 0.7).SetEase(plat::Ease::OutBounce);
}
