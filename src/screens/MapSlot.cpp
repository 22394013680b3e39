/*
 * Builds and runs one card of the map choice. Each time the card is enabled, Clear puts it back to
 * the locked look, then OnEnable reads the map's configuration and the player's progress and
 * uncovers what applies. That pass also sets isUnlock, which decides whether OnBtn opens the level
 * choice or shows a message. The kind of level is asked from the owning panel each time, so one
 * card can serve both normal and hero maps.
 */
#include "screens/MapSlot.h"

#include <algorithm>
#include <string>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "presentation/Prompt.h"
#include "progress/UserDataMgr.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/MetaArt.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/SelectMapPanel.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"

namespace {
constexpr int kLockedText = 20005;
constexpr plat::Vec2 kCard{440, 600};

void SetShown(const std::weak_ptr<plat::GameObject>& w, bool on) {
  if (auto o = w.lock()) o->SetActive(on);
}

bool Has(const std::vector<int32_t>& list, int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

MapSlot* MapSlot::Create(plat::GameObject* parent, plat::Renderer* r, int mapId, plat::Vec2 pos) {
  plat::UiBuilder b(parent->scene(), r);
  // The frame is 16 units larger than the card each way, which leaves a gold border of 8 units on
  // every side.
  plat::Image* frame = b.MakeImage(parent, "MapSlot_" + std::to_string(mapId), kCard + plat::Vec2{16, 16},
                                   pos, nullptr, plat::UiStyle::Gold);
  frame->cornerRadius = 30;
  plat::GameObject* o = &frame->gameObject();
  auto* slot = o->AddComponent<MapSlot>();
  slot->mapId = mapId;
  slot->renderer_ = r;
  std::weak_ptr<MapSlot> self = HandleOf(slot);
  o->AddComponent<plat::Button>()->AddListener(IfAlive(self, &MapSlot::OnBtn));
  plat::Image* map = b.MakeImage(o, "Map", kCard, {}, nullptr, plat::UiStyle::Felt);
  map->cornerRadius = 24;
  // The picture lets the pointer through to the frame, which carries the button.
  map->raycastTarget = false;
  slot->image_map = HandleOf(map);
  plat::Text* name = WindowArt::Label(o, r, TextIds::MapTitle, {0, -240}, 54, plat::UiStyle::Cream,
                                      {std::to_string(mapId)});
  name->bold = true;
  name->raycastTarget = false;
  plat::Image* select = b.MakeImage(o, "Select", {120, 60}, {0, 250}, nullptr, plat::UiStyle::GoldLight);
  select->cornerRadius = 30;
  select->raycastTarget = false;
  plat::Text* arrow = b.MakeText(&select->gameObject(), "Text", "\u25BC", {120, 60}, {}, 36, plat::UiStyle::Ink);
  arrow->bold = true;
  slot->go_select = HandleOf(&select->gameObject());
  // Both badges take the same place on the card; OnEnable shows at most one of them.
  auto badge = [&](const std::string& n, int textId, plat::Color c) {
    plat::Image* plate = b.MakeImage(o, n, {300, 76}, {0, -160}, nullptr, c);
    plate->cornerRadius = 38;
    plate->raycastTarget = false;
    WindowArt::Label(&plate->gameObject(), r, textId, {}, 40, plat::UiStyle::Ink)->bold = true;
    return HandleOf(&plate->gameObject());
  };
  slot->go_complete = badge("Complete", TextIds::MapComplete, plat::UiStyle::Cream);
  slot->go_prefect = badge("Prefect", TextIds::MapPerfect, plat::UiStyle::GoldLight);
  // Made after the picture and badges so that it darkens them too. The lock is its child, so
  // hiding the cover hides both.
  plat::Image* cover = b.MakeImage(o, "LockMask", kCard, {}, nullptr, {0, 0, 0, 0.6f});
  cover->cornerRadius = 24;
  cover->raycastTarget = false;
  plat::Image* lock = b.MakeImage(&cover->gameObject(), "Lock", {150, 150}, {0, 30},
                                  r ? MetaArt::Lock(*r) : nullptr, plat::Color::White());
  lock->raycastTarget = false;
  slot->go_LockMask = HandleOf(&cover->gameObject());
  slot->image_lock = HandleOf(lock);
  return slot;
}

void MapSlot::Clear() {
  SetShown(go_LockMask, true);
  SetShown(go_complete, false);
  SetShown(go_prefect, false);
  SetShown(go_select, false);
  // An unlock animation cut short must end here, or it would go on fading the lock and lift the
  // cover of a card just reset. The colour and scale are restored below because that animation may
  // have left them part way.
  unlockTween_.Kill();
  if (auto lock = image_lock.lock()) {
    lock->color = plat::Color::White();
    lock->gameObject().transform().SetLocalScale({1, 1, 1});
  }
  isUnlock = false;
  mapConfig.reset();
}

// Create does not set mapPanel; without a living panel the card counts as a normal map.
CheckpointType MapSlot::Kind() const {
  auto panel = mapPanel.lock();
  return panel ? panel->checkpointType : CheckpointType::Normal;
}

void MapSlot::OnEnable() {
  Clear();
  const CheckpointType type = Kind();
  mapConfig = LocalDataMgr::GetMapConfig(type, mapId);
  if (auto img = image_map.lock()) {
    img->sprite = renderer_ ? MetaArt::MapPicture(*renderer_, type, mapId) : nullptr;
    img->color = img->sprite ? plat::Color::White() : plat::UiStyle::Felt;
  }
  // A map without a configuration stays as Clear left it: covered, with no badge, and locked to
  // taps.
  if (!mapConfig) return;
  const bool hero = type == CheckpointType::Hero;
  const ::UserData& u = UserDataMgr::UserData();
  const int progress = hero ? UserDataMgr::GetMaxHeroCheckpointID() : u.Checkpoint;
  // Take a map with levels 11 to 20 and an Unlock of 10: progress 10 opens it, progress 14 shows
  // the select mark because 15 is in its list, and progress 20 completes it.
  if (progress >= mapConfig->Unlock) {
    isUnlock = true;
    if (Has(hero ? u.SD_UnlockHeroMapList : u.SD_UnlockNormalMapList, mapId)) {
      SetShown(go_LockMask, false);
    } else {
      // The map is recorded as soon as the animation starts, so it plays once even if the card is
      // closed before the end. Since isUnlock is already true, a tap works while the cover is
      // still lifting.
      PlayUnlock();
      if (hero) UserDataMgr::AddUnlockHeroMap(mapId);
      else UserDataMgr::AddUnlockNormalMap(mapId);
    }
  }
  // The empty check keeps a map without levels from counting as complete, and even perfect, since
  // the loop below would find nothing missing.
  if (!mapConfig->CheckpointList.empty() && progress >= mapConfig->GetLastCheckpointID()) {
    bool perfect = true;
    // One level short of three stars (hero) or without its crown (normal) is enough to leave the
    // map merely complete.
    for (int32_t id : mapConfig->CheckpointList)
      perfect = perfect && (hero ? UserDataMgr::GetHeroCheckpointStar(id) >= 3 : Has(u.CrownIdList, id));
    SetShown(perfect ? go_prefect : go_complete, true);
  }
  SetShown(go_select, Has(mapConfig->CheckpointList, progress + 1));
}

void MapSlot::PlayUnlock() {
  auto lock = image_lock.lock();
  plat::Engine* engine = plat::Engine::Current();
  // With nothing to animate the cover goes at once, so an open map does not stay dark.
  if (!lock || !engine) {
    SetShown(go_LockMask, false);
    return;
  }
  // The lock swells and fades, then the cover lifts.
  std::weak_ptr<plat::Image> weakLock = lock;
  // Shared by the tween's getter and setter, so the value outlives this call.
  auto progress = std::make_shared<double>(0);
  unlockTween_ = engine->tweens()
                     .Float(&lock->gameObject(), [progress] { return *progress; },
                            [weakLock, progress](double t) {
                              *progress = t;
                              if (auto l = weakLock.lock()) {
                                // Half way, at t 0.5, the lock has alpha 0.5 and scale 1.3; it
                                // ends invisible at scale 1.6. With the 0.5 s delay the cover
                                // lifts 1.3 s after the start.
                                l->color.a = float(1 - t);
                                double s = 1 + 0.6 * t;
                                l->gameObject().transform().SetLocalScale({s, s, 1});
                              }
                            },
                            1.0, 0.8)
                     .SetDelay(0.5)
                     .OnComplete([cover = go_LockMask] { SetShown(cover, false); });
}

void MapSlot::OnBtn() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  if (!isUnlock) {
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kLockedText);
    return;
  }
  UIMgr* mgr = UIMgr::Instance();
  auto maps = mgr ? mgr->selectMapPanel.lock() : nullptr;
  // Copied because the callback runs only once the map panel has been hidden; it then needs
  // neither this card nor its panel.
  const int id = mapId;
  const CheckpointType type = Kind();
  auto open = [id, type] {
    UIMgr* m = UIMgr::Instance();
    if (auto panel = m ? m->selectCheckpointPanel.lock() : nullptr) panel->Show(id, type);
  };
  if (maps) maps->Hide(true, UIMgr::PanelFadeTime, open);
  else open();
}
