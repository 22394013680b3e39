/*
 * Plays a looping strip of frames over a cue picture, with a pause before each run. Add builds the
 * overlay and loads the frames; Update then moves two timers and an index, and ShowFrame puts the
 * frame at that index on the image.
 */
#include "screens/ClubsEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "presentation/EffectArt.h"
#include "presentation/EffectImage.h"
#include "screens/HandleOf.h"

ClubsEffect* ClubsEffect::Add(plat::GameObject* cue) {
  auto* effect = cue->AddComponent<ClubsEffect>();
  plat::GameObject* shine = cue->scene().CreateObject("Shine", cue);
  auto* rt = shine->AddComponent<plat::RectTransform>();
  // Stretched over the cue, a little taller so the sparkle can stand out of it.
  rt->SetAnchors({0, 0}, {1, 1}, {0.5, 0.5});
  rt->sizeDelta = {0, 30};
  rt->anchoredPosition = {0, 0};
  auto* img = shine->AddComponent<EffectImage>();
  img->raycastTarget = false;
  effect->image = HandleOf(static_cast<plat::Image*>(img));
  for (const EffectArt::Entry& e : EffectArt::Sheet("UI/UIEffect/ClubsShine"))
    effect->spriteList.push_back(e.sprite);
  effect->ShowFrame();
  return effect;
}

void ClubsEffect::ShowFrame() {
  auto img = image.lock();
  if (!img) return;
  // An index outside the list, or an empty list, gives no sprite.
  img->sprite = index >= 0 && index < int(spriteList.size()) ? spriteList[index] : nullptr;
  // Without frames the image would fill its rectangle with its colour.
  img->SetEnabled(img->sprite != nullptr);
}

void ClubsEffect::ShowAnimation() {
  index = 0;
  timeCount1 = timeCount2 = 0;
  isPlayAnimation = true;
  ShowFrame();
}

void ClubsEffect::HideAnimation() {
  isPlayAnimation = false;
  index = 0;
  timeCount1 = timeCount2 = 0;
  ShowFrame();
}

void ClubsEffect::Update() {
  if (!isPlayAnimation || spriteList.empty()) return;
  const float dt = float(plat::Time::deltaTime());
  timeCount1 += dt;
  // timeCount1 is not reset here: it stays past the interval for the whole run, so from then on
  // only timeCount2 paces the frames.
  if (timeCount1 < interval) return;
  timeCount2 += dt;
  if (timeCount2 < interval2) return;
  timeCount2 = 0;
  if (++index >= int(spriteList.size())) {
    // After the last frame the pause starts again, with frame 0 on show during it.
    index = 0;
    timeCount1 = 0;
  }
  ShowFrame();
}
