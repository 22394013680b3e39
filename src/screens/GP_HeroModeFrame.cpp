/*
 * Builds and refreshes a row of three stars and a row of eight ball slots for the play screen. The
 * component sits on the stars' object while the slots' row hangs under another parent, so Show and
 * Hide switch the two together. While enabled it redraws from RoundMgr and GameMgr when game
 * events arrive, keeping no copy of the balls and just the number of lit stars. Each redraw clears
 * first and then fills, so a result that shrank leaves nothing behind.
 */
#include "screens/GP_HeroModeFrame.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "scoring/RoundMgr.h"
#include "screens/BallSlot.h"
#include "screens/HandleOf.h"
#include "screens/UIMgr.h"
#include "tableplay/BallCtl.h"
#include "tableplay/GameMgr.h"

namespace {
constexpr int kStars = 3, kSlots = 8;
constexpr double kStar = 44, kSlot = 60;
}  // namespace

GP_HeroModeFrame* GP_HeroModeFrame::Create(plat::GameObject* starsParent, plat::Vec2 starsPos,
                                           plat::GameObject* slotsParent, plat::Vec2 slotsPos) {
  plat::UiBuilder b(starsParent->scene(), nullptr);
  plat::RectTransform* stars = b.MakeRect(starsParent, "HeroModeFrame", {kStars * 52.0, 50}, starsPos);
  auto* frame = stars->gameObject().AddComponent<GP_HeroModeFrame>();
  for (int i = 0; i < kStars; ++i) {
    // The middle star sits at 0 and its neighbours 52 units to each side, since i - 1 runs through
    // -1, 0 and 1.
    plat::Image* star = b.MakeImage(&stars->gameObject(), "Star" + std::to_string(i),
                                    {kStar, kStar}, {(i - 1) * 52.0, 0}, nullptr, {});
    star->raycastTarget = false;
    frame->starImageList.push_back(HandleOf(star));
  }
  plat::RectTransform* row = b.MakeRect(slotsParent, "BallSlots", {kSlots * 70.0, kSlot}, {});
  row->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 0.5});
  row->anchoredPosition = slotsPos;
  frame->slots_ = row->gameObject().handle();
  std::weak_ptr<GP_HeroModeFrame> self = HandleOf(frame);
  for (int i = 0; i < kSlots; ++i) {
    // The offset (i - 3.5) * 70 centres an even number of slots: the first lands at -245 and the
    // last at 245.
    plat::Image* face = b.MakeImage(&row->gameObject(), "BallSlot" + std::to_string(i),
                                    {kSlot, kSlot}, {(i - (kSlots - 1) / 2.0) * 70.0, 0}, nullptr,
                                    plat::Color::White());
    face->preserveAspect = true;
    auto* slot = face->gameObject().AddComponent<BallSlot>();
    auto* toggle = face->gameObject().AddComponent<plat::Toggle>();
    toggle->targetGraphic = HandleOf<plat::Graphic>(face);
    toggle->SetIsOnWithoutNotify(false);
    std::weak_ptr<BallSlot> s = HandleOf(slot);
    // The listener holds the slot weakly, so it neither keeps a destroyed slot alive nor calls
    // into one.
    toggle->AddListener([s](bool on) { if (auto p = s.lock()) p->OnToggle(on); });
    slot->image = HandleOf(face);
    slot->toggle = HandleOf(toggle);
    face->gameObject().SetActive(false);
    frame->ballSlotList.push_back(s);
  }
  row->gameObject().SetActive(false);
  stars->gameObject().SetActive(false);
  return frame;
}

void GP_HeroModeFrame::Show() {
  gameObject().SetActive(true);
  // The row is not a child of this object, so it has to be switched separately; activating the
  // frame alone would show stars without slots.
  if (auto s = slots_.lock()) s->SetActive(true);
}

void GP_HeroModeFrame::Hide() {
  gameObject().SetActive(false);
  if (auto s = slots_.lock()) s->SetActive(false);
}

void GP_HeroModeFrame::OnEnable() {
  EventMgr::Add(GameEvent::HCC_Complete, this, &GP_HeroModeFrame::Event_Star);
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &GP_HeroModeFrame::Event_ClearStar);
  EventMgr::Add(GameEvent::RegretBallCall, this, &GP_HeroModeFrame::Event_Star);
  EventMgr::Add(GameEvent::AreaPlayEnd, this, &GP_HeroModeFrame::Event_BallSlot);
  EventMgr::Add(GameEvent::LoadCheckpointComplete, this, &GP_HeroModeFrame::Event_BallSlot);
  // Events that fired while the frame was hidden were not heard, so both parts are read afresh as
  // soon as it listens again.
  UpdateUI_Star();
  UpdateUI_BallSlot();
}

void GP_HeroModeFrame::OnDisable() {
  // These must mirror the registrations in OnEnable one for one, or a hidden frame would go on
  // reacting.
  EventMgr::Remove(GameEvent::HCC_Complete, this, &GP_HeroModeFrame::Event_Star);
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &GP_HeroModeFrame::Event_ClearStar);
  EventMgr::Remove(GameEvent::RegretBallCall, this, &GP_HeroModeFrame::Event_Star);
  EventMgr::Remove(GameEvent::AreaPlayEnd, this, &GP_HeroModeFrame::Event_BallSlot);
  EventMgr::Remove(GameEvent::LoadCheckpointComplete, this, &GP_HeroModeFrame::Event_BallSlot);
}

void GP_HeroModeFrame::Event_Star(const EventPayload&) { UpdateUI_Star(); }
void GP_HeroModeFrame::Event_ClearStar(const EventPayload&) { ClearStar(); }
void GP_HeroModeFrame::Event_BallSlot(const EventPayload&) { UpdateUI_BallSlot(); }

// Draws star `i` in one state; `i` is not range-checked, so callers stay below the size of
// starImageList. Index 0 of the sprite list is the unearned picture and index 1 the earned one.
// When the list is too short for the index, a plain disc stands in, gold if earned and faint white
// if not.
void GP_HeroModeFrame::Light(size_t i, bool earned) {
  auto img = starImageList[i].lock();
  if (!img) return;
  UIMgr* ui = UIMgr::Instance();
  size_t k = earned ? 1 : 0;
  img->sprite = ui && ui->starSpriteList.size() > k ? ui->starSpriteList[k] : nullptr;
  img->color = img->sprite ? plat::Color::White()
                           : earned ? plat::UiStyle::Gold : plat::Color{1, 1, 1, 0.25f};
  img->cornerRadius = img->sprite ? 0 : kStar / 2;
  // A star just earned pops in.
  img->transform().SetLocalScale(earned ? plat::Vec3{1.15, 1.15, 1} : plat::Vec3{1, 1, 1});
}

void GP_HeroModeFrame::ClearStar() {
  for (size_t i = 0; i < starImageList.size(); ++i) Light(i, false);
  lit_ = 0;
}

void GP_HeroModeFrame::UpdateUI_Star() {
  // Starting from all stars out lets the count fall as well as rise: after an undo from 3 to 2,
  // the third star stays dark.
  ClearStar();
  RoundMgr* rounds = RoundMgr::Instance();
  int stars = rounds ? rounds->GetStarCount() : 0;
  for (size_t i = 0; i < starImageList.size() && int(i) < stars; ++i) Light(i, true);
  // A count above the number of stars is capped, so 5 would be kept as 3.
  lit_ = std::min(stars, int(starImageList.size()));
}

void GP_HeroModeFrame::UpdateUI_BallSlot() {
  // Clearing comes before the check for a game, so without one the slots end up empty instead of
  // keeping old balls. Balls beyond the eighth get no slot.
  for (auto& w : ballSlotList)
    if (auto s = w.lock()) s->Clear();
  GameMgr* game = GameMgr::Instance();
  if (!game) return;
  auto balls = game->GetTargetBall();
  for (size_t i = 0; i < balls.size() && i < ballSlotList.size(); ++i)
    if (auto s = ballSlotList[i].lock()) s->Init(balls[i]);
}
