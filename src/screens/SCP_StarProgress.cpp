/*
 * Shows the stars earned on one map against the goal of that map's single chest and handles
 * claiming it. Show stores the map and refreshes; UpdateUI passes the sum, the goal and the
 * claimed flag to Fill, and a press branches on chestState. Claims are recorded by map id, not by
 * goal.
 */
#include "screens/SCP_StarProgress.h"

#include <algorithm>
#include <string>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiArt.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "presentation/Prompt.h"
#include "progress/UserDataMgr.h"
#include "screens/ChestArt.h"
#include "screens/HandleOf.h"
#include "screens/HeroChestWindow.h"
#include "screens/UIMgr.h"

namespace {
constexpr int kClaimedText = 20012;
}  // namespace

SCP_StarProgress* SCP_StarProgress::Create(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos) {
  ChestArt::Strip art = ChestArt::MakeStrip(parent, r, "SCP_StarProgress", pos);
  auto* strip = art.root->AddComponent<SCP_StarProgress>();
  strip->Bind(art);
  strip->text_star = HandleOf(art.text);
  // The star is painted through the renderer, so without one the icon gets no star sprite.
  if (r) art.icon->sprite = plat::UiArt::Star(*r, true);
  art.icon->color = plat::UiStyle::Gold;
  std::weak_ptr<SCP_StarProgress> self = HandleOf(strip);
  art.chest->AddListener(IfAlive(self, &SCP_StarProgress::ClaimChest));
  return strip;
}

int SCP_StarProgress::StarsOf(const ::MapConfig& map) {
  // Adds up the map's levels: 3, 2 and 0 stars give 5. A map without levels gives 0.
  int stars = 0;
  for (int32_t id : map.CheckpointList) stars += UserDataMgr::GetHeroCheckpointStar(id);
  return stars;
}

void SCP_StarProgress::Show(const ::MapConfig& map) {
  // The map must be stored before UpdateUI, which returns early without one. Keeping a copy means
  // the caller's object need not outlive the call.
  mapConfig = map;
  gameObject().SetActive(true);
  UpdateUI();
}

void SCP_StarProgress::Hide() { gameObject().SetActive(false); }

void SCP_StarProgress::UpdateUI() {
  if (!mapConfig) return;
  const auto& claimed = UserDataMgr::UserData().ClaimHeroChestList;
  Fill(text_star, StarsOf(*mapConfig), mapConfig->ChestReward.Key,
       std::find(claimed.begin(), claimed.end(), mapConfig->MapID) != claimed.end());
}

void SCP_StarProgress::ClaimChest() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // Before the first Show there is no map, so a press only clicks.
  if (!mapConfig) return;
  UIMgr* mgr = UIMgr::Instance();
  auto window = mgr ? mgr->heroChestWindow.lock() : nullptr;
  switch (chestState) {
    case ChestState::Claimed:
      if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kClaimedText);
      break;
    case ChestState::CanClaim: {
      // The window reads what the player owns before the reward changes it.
      if (window) window->Show(*mapConfig, true);
      // The reward's Value is the cue, while its Key is the star goal used in UpdateUI.
      const int32_t cue = mapConfig->ChestReward.Value;
      UserDataMgr::ClaimHeroChestReward(mapConfig->MapID, cue, LocalDataMgr::GetClubsConfig(cue).Price);
      // Reads the claim back from the profile, so the strip reflects it at once.
      UpdateUI();
      break;
    }
    case ChestState::CannotClaim:
      if (window) window->Show(*mapConfig, false);
      break;
  }
}
