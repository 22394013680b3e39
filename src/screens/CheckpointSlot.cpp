/*
 * Builds one level button that can stand for either a normal or a hero level. Create makes the
 * parts of both kinds once and leaves the slot hidden; Init then shows one group, hides the other
 * and works out the lock, the awards and the next-level marker from the player's progress. OnBtn
 * relies on the type, level and lock state that Init stored. Init rewrites this state on each
 * call, so a slot can be filled again for another level.
 */
#include "screens/CheckpointSlot.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiArt.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectArt.h"
#include "presentation/EffectImage.h"
#include "presentation/Prompt.h"
#include "progress/UserDataMgr.h"
#include "screens/HandleOf.h"
#include "screens/MetaArt.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UIMgr.h"

namespace {
constexpr double kDisc = 150;
constexpr int kLockedText = 20006;

// Lets Init switch parts without checking each handle; an expired one is simply ignored.
void SetActive(const std::weak_ptr<plat::GameObject>& w, bool on) {
  if (auto o = w.lock()) o->SetActive(on);
}
}  // namespace

CheckpointSlot* CheckpointSlot::Create(plat::GameObject* parent, plat::Renderer* r, int index) {
  plat::UiBuilder b(parent->scene(), r);
  plat::RectTransform* rt = b.MakeRect(parent, "Slot_" + std::to_string(index), {kDisc, kDisc});
  plat::GameObject* o = &rt->gameObject();
  auto* slot = o->AddComponent<CheckpointSlot>();
  // The marker of the next level: a soft gold halo under the disc.
  plat::Image* halo = b.MakeImage(o, "Select", {kDisc + 54, kDisc + 54}, {0, -4}, nullptr,
                                  {1, 0.86f, 0.4f, 0.55f});
  // Half of 204, so the halo is a full circle that stands out 27 beyond the disc on each side.
  halo->cornerRadius = (kDisc + 54) / 2;
  halo->raycastTarget = false;
  slot->go_select = HandleOf(&halo->gameObject());
  plat::Image* disc = b.MakeImage(o, "Bg", {kDisc, kDisc}, {}, r ? MetaArt::SlotDisc(*r) : nullptr,
                                  kLocked);
  disc->cornerRadius = kDisc / 2;
  slot->image_bg = HandleOf(disc);
  std::weak_ptr<CheckpointSlot> self = HandleOf(slot);
  // The button sits on the disc and not on the slot's root, so the disc is what takes the taps.
  auto* btn = disc->gameObject().AddComponent<plat::Button>();
  btn->AddListener(IfAlive(self, &CheckpointSlot::OnBtn));
  plat::Text* number = b.MakeText(o, "Number", "", {kDisc, 90}, {0, 2}, 60, plat::UiStyle::Cream);
  number->bold = true;
  number->outline = 3;
  number->outlineColor = plat::UiStyle::Ink;
  // The number lies over the disc as its sibling; as a raycast target it would keep taps from the
  // button.
  number->raycastTarget = false;
  slot->text_number = HandleOf(number);

  // Normal levels: the crown above the disc.
  plat::GameObject* normal = &b.MakeRect(o, "Normal", {kDisc, kDisc})->gameObject();
  slot->go_normal = HandleOf(normal);
  plat::GameObject* crown = &b.MakeRect(normal, "Crown", {110, 110}, {0, 88})->gameObject();
  slot->crown = HandleOf(crown);
  // The picture has its own object inside the crown: Init switches the outer one on and off, while
  // SetCrownAnimation scales only the inner one.
  plat::GameObject* bg = &b.MakeRect(crown, "BgCrown", {110, 110})->gameObject();
  auto* crownImage = bg->AddComponent<EffectImage>();
  crownImage->sprite = EffectArt::Find("UI/UIEffect/Parts", "Crown");
  crownImage->raycastTarget = false;
  slot->bg_crown = HandleOf(bg);

  // Hero levels: three stars under the disc.
  plat::GameObject* hero = &b.MakeRect(o, "Hero", {kDisc, kDisc})->gameObject();
  slot->go_hero = HandleOf(hero);
  // The stars stand at x -54, 0 and 54, with the middle one 8 lower than the others.
  for (int i = 0; i < 3; ++i) {
    plat::Image* off = b.MakeImage(hero, "StarBack" + std::to_string(i), {52, 52},
                                   {(i - 1) * 54.0, i == 1 ? -100.0 : -92.0},
                                   r ? plat::UiArt::Star(*r, false) : nullptr, {0.1f, 0.1f, 0.1f, 0.6f});
    off->raycastTarget = false;
    plat::Image* on = b.MakeImage(&off->gameObject(), "Star", {52, 52}, {},
                                  r ? plat::UiArt::Star(*r, true) : nullptr, plat::UiStyle::Gold);
    on->raycastTarget = false;
    // Only the lit stars are listed. Each is a child of its dark back, so switching it off leaves
    // the empty star in view.
    slot->starList.push_back(HandleOf(&on->gameObject()));
  }
  o->SetActive(false);
  return slot;
}

void CheckpointSlot::Init(CheckpointType t, int checkpointId) {
  type = t;
  CheckpointId = checkpointId;
  gameObject().SetActive(true);
  auto bg = image_bg.lock();
  // The slot starts out locked and the branches below only open it, so nothing remains from the
  // level it showed before.
  if (bg) bg->color = kLocked;
  isUnlock = false;
  const ::UserData& u = UserDataMgr::UserData();
  if (type == CheckpointType::Hero) {
    SetActive(go_hero, true);
    SetActive(go_normal, false);
    const int stars = UserDataMgr::GetHeroCheckpointStar(checkpointId);
    // With 2 stars, entries 0 and 1 are lit and entry 2 is off.
    for (size_t i = 0; i < starList.size(); ++i) SetActive(starList[i], int(i) < stars);
    const int progress = UserDataMgr::GetMaxHeroCheckpointID();
    // With progress at 4, hero levels up to 5 are open, 5 carries the marker and 6 is locked. The
    // normal branch follows the same rule with u.Checkpoint.
    if (progress >= checkpointId - 1) {
      if (bg) bg->color = kOpenHero;
      isUnlock = true;
    }
    SetActive(go_select, checkpointId == progress + 1);
  } else {
    SetActive(go_normal, true);
    SetActive(go_hero, false);
    const bool crowned = std::find(u.CrownIdList.begin(), u.CrownIdList.end(), checkpointId) !=
                         u.CrownIdList.end();
    if (crowned) {
      // The list must be read before AddCrownAnimation records this level below; in the other
      // order the id would already be there and the crown would never grow in.
      const auto& shown = u.OT_CrownAnimation;
      SetCrownAnimation(std::find(shown.begin(), shown.end(), checkpointId) == shown.end());
      SetActive(crown, true);
      // Records the first showing (and raises the crown flight) only once per level.
      UserDataMgr::AddCrownAnimation(checkpointId);
    } else {
      SetActive(crown, false);
    }
    if (u.Checkpoint >= checkpointId - 1) {
      if (bg) bg->color = kOpenNormal;
      isUnlock = true;
    }
    SetActive(go_select, checkpointId == u.Checkpoint + 1);
  }
  if (auto t2 = text_number.lock()) t2->text = std::to_string(checkpointId);
}

void CheckpointSlot::Clear() {
  // Stops a crown still growing, so the tween does not go on scaling a hidden slot that may next
  // show another level.
  crownTween_.Kill();
  gameObject().SetActive(false);
}

void CheckpointSlot::SetCrownAnimation(bool on) {
  animator = on;
  // A tween left from an earlier call would overwrite the scale set below.
  crownTween_.Kill();
  auto bg = bg_crown.lock();
  // animator is already set at this point, so it tells the wanted state even when the picture is
  // gone.
  if (!bg) return;
  if (!on) {
    bg->transform().SetLocalScale({1, 1, 1});
    return;
  }
  // The crown starts flat at 0 in x and y, as the delay would otherwise show it at full size
  // first.
  bg->transform().SetLocalScale({0, 0, 1});
  // The crown waits 0.3 s and then grows for 0.8 s, so it stands still about 1.1 s after the call.
  if (plat::Engine* engine = plat::Engine::Current())
    crownTween_ = engine->tweens().Scale(*bg, {1, 1, 1}, 0.8).SetDelay(0.3).SetEase(plat::Ease::OutBounce);
}

void CheckpointSlot::OnBtn() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // The lock state comes from the last Init, so progress made since then counts only after the
  // slot is filled again.
  if (!isUnlock) {
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kLockedText);
    return;
  }
  const ::UserData& u = UserDataMgr::UserData();
  UIMgr* mgr = UIMgr::Instance();
  // Hero and normal levels each have their own mark. With the mark at 7, a tap on level 5 counts
  // as entered before and fixes the page, while level 8 does not.
  const bool enteredBefore = type == CheckpointType::Hero ? CheckpointId <= u.SD_IntoHeroCheckpoint
                                                          : CheckpointId <= u.SD_IntoNormalCheckpoint;
  if (enteredBefore)
    if (auto panel = mgr ? mgr->selectCheckpointPanel.lock() : nullptr) panel->SetFixedPage();
  if (auto title = mgr ? mgr->titleCommonPanel.lock() : nullptr)
    title->IntoCheckpoint(CheckpointId, true, type);
}
