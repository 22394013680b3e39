/*
 * Update times the steps and picks the next sprite, ShowSprite puts it on the image if that still
 * exists, and OnDisable restores the first picture and the counters.
 */
#include "presentation/LengtheningLineEffect.h"

#include "platform/core/Time.h"
#include "platform/ui/Image.h"

void LengtheningLineEffect::ShowSprite(const std::shared_ptr<plat::Sprite>& s) {
  if (auto img = image.lock()) img->sprite = s;
}

void LengtheningLineEffect::Update() {
  timeCount += float(plat::Time::deltaTime());
  if (timeCount < interval) return;
  // Time beyond the interval is dropped, so a long frame advances one sprite, not several.
  timeCount = 0;
  if (isOn) {
    if (spriteList2.empty()) return;
    index2 = (index2 + 1) % int(spriteList2.size());
    ShowSprite(spriteList2[index2]);
    return;
  }
  ++index;
  if (index < int(spriteList.size()))
    ShowSprite(spriteList[index]);
  else
    isOn = true;  // the first loop sprite follows on the next step
}

void LengtheningLineEffect::OnDisable() {
  if (!spriteList.empty()) ShowSprite(spriteList[0]);
  timeCount = 0;
  index = index2 = 0;
  isOn = false;
}
