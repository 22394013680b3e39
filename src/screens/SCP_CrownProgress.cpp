/*
 * Shows progress towards one crown chest at a time and handles claiming it. UpdateUI picks the
 * chest, stores it and passes the crown count, the goal and the claimed flag to Fill. A press then
 * acts on that stored chest and on chestState, so UpdateUI must have run before a press can mean
 * anything.
 */
#include "screens/SCP_CrownProgress.h"

#include <algorithm>
#include <string>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectArt.h"
#include "presentation/Prompt.h"
#include "progress/UserDataMgr.h"
#include "screens/ChestArt.h"
#include "screens/HandleOf.h"
#include "screens/HeroChestWindow.h"
#include "screens/UIMgr.h"

namespace {
constexpr int kClaimedText = 20012;

bool Claimed(int32_t key) {
  const auto& list = UserDataMgr::UserData().ClaimCrownChestList;
  return std::find(list.begin(), list.end(), key) != list.end();
}
}  // namespace

SCP_CrownProgress* SCP_CrownProgress::Create(plat::GameObject* parent, plat::Renderer* r,
                                             plat::Vec2 pos,
                                             std::weak_ptr<plat::RectTransform>* rect_chest) {
  ChestArt::Strip art = ChestArt::MakeStrip(parent, r, "SCP_CrownProgress", pos);
  auto* strip = art.root->AddComponent<SCP_CrownProgress>();
  strip->Bind(art);
  strip->text_progress = HandleOf(art.text);
  art.icon->sprite = EffectArt::Find("UI/UIEffect/Parts", "Crown");
  plat::GameObject* chestObj = &art.chest->gameObject();
  std::weak_ptr<SCP_CrownProgress> self = HandleOf(strip);
  art.chest->AddListener(IfAlive(self, &SCP_CrownProgress::OnBtn_ClaimChest));
  if (rect_chest) *rect_chest = HandleOf(chestObj->GetComponent<plat::RectTransform>());
  return strip;
}

KeyValue SCP_CrownProgress::ChestInView() {
  const std::vector<KeyValue>& chests = LocalDataMgr::GetCrownChestConfig();
  // Without this return, back() below would be called on an empty list, which is undefined.
  if (chests.empty()) return {};
  // The list order decides the result. With goals 5, 10 and 15 and only 5 claimed, this returns
  // 10; once all are claimed, the last one stays in view as claimed.
  for (const KeyValue& c : chests)
    if (!Claimed(c.Key)) return c;
  return chests.back();
}

void SCP_CrownProgress::Show() {
  gameObject().SetActive(true);
  UpdateUI();
}

void SCP_CrownProgress::Hide() { gameObject().SetActive(false); }

void SCP_CrownProgress::UpdateUI() {
  chest = ChestInView();
  const int n = static_cast<int>(UserDataMgr::UserData().CrownIdList.size());
  // Key is the number of crowns needed. The test above zero keeps an empty chest from being looked
  // up among the claimed ones.
  Fill(text_progress, n, chest.Key, chest.Key > 0 && Claimed(chest.Key));
}

void SCP_CrownProgress::OnBtn_ClaimChest() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  UIMgr* mgr = UIMgr::Instance();
  // The window may be missing; a full chest is still claimed then, only without being shown.
  auto window = mgr ? mgr->heroChestWindow.lock() : nullptr;
  switch (chestState) {
    case ChestState::Claimed:
      if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kClaimedText);
      break;
    case ChestState::CanClaim: {
      // The window reads what the player owns before the reward changes it.
      if (window) window->Show(chest.Value, true);
      // The price goes along because an owned cue is paid out in gold instead.
      const int64_t price = LocalDataMgr::GetClubsConfig(chest.Value).Price;
      UserDataMgr::ClaimCrownChestReward(chest.Key, chest.Value, price);
      // Moves the strip on to the next unclaimed chest, so another press does not act on this one.
      UpdateUI();
      break;
    }
    case ChestState::CannotClaim:
      if (window) window->Show(chest.Value, false);
      break;
  }
}
