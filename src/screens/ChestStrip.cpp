/*
 * Keeps weak handles to the pieces of a built chest strip and redraws them from a count and a
 * goal. Bind has to come before Fill, which skips each piece whose handle is empty. The state Fill
 * works out drives glow, sparkles and lid together.
 */
#include "screens/ChestStrip.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/HandleOf.h"

void ChestStrip::Bind(const ChestArt::Strip& art) {
  sliderBG = HandleOf(art.bar);
  sliderMask = HandleOf(art.mask);
  plat::GameObject* chestObj = &art.chest->gameObject();
  go_BackLight = HandleOf(chestObj->Find("BackLight"));
  go_light = HandleOf(chestObj->Find("Light"));
  go_chestLid = HandleOf(chestObj->Find("Lid"));
}

void ChestStrip::Fill(const std::weak_ptr<plat::Text>& text, int count, int goal, bool claimed) {
  if (auto t = text.lock()) t->text = std::to_string(count) + "/" + std::to_string(goal);
  auto bg = sliderBG.lock();
  auto mask = sliderMask.lock();
  if (bg && mask) {
    // Clamped so the mask never outgrows the bar: 7 of 20 gives 0.35 of its width, 25 of 20 gives
    // 1.
    const double share = goal > 0 ? std::clamp(double(count) / goal, 0.0, 1.0) : 1.0;
    mask->sizeDelta = {bg->sizeDelta.x * share, mask->sizeDelta.y};
  }
  chestState = claimed          ? ChestState::Claimed
               : count >= goal ? ChestState::CanClaim
                               : ChestState::CannotClaim;
  const bool glow = chestState == ChestState::CanClaim;
  if (auto g = go_BackLight.lock()) g->SetActive(glow);
  if (auto g = go_light.lock()) g->SetActive(glow);
  if (auto g = go_chestLid.lock()) g->SetActive(chestState != ChestState::Claimed);
}
