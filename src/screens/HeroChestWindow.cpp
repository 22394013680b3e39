/*
 * Opens a window on a chest's reward and picks its form by whether the player already owns the
 * cue. An owned cue shows its price as gold text; a new one is built as a picture in the container
 * and, when claimed, animated towards the shop button. The picture lives from Show until the
 * window is disabled, where it is destroyed and the shop hint may be switched on. The tweens
 * therefore reach it through weak handles.
 */
#include "screens/HeroChestWindow.h"

#include <algorithm>

#include "aiming/ClubsTemplates.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "progress/GuideStep.h"
#include "progress/UserDataMgr.h"
#include "screens/ClubsEffect.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/UITools.h"
#include "screens/WindowArt.h"

namespace {
bool Owns(int clubsID) {
  const auto& list = UserDataMgr::UserData().ClubsList;
  return std::find(list.begin(), list.end(), clubsID) != list.end();
}
}  // namespace

HeroChestWindow* HeroChestWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "HeroChestWindow");
  auto* w = root->AddComponent<HeroChestWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {900, 760}, TextIds::ChestReward)->gameObject();
  w->go_title = HandleOf(&WindowArt::Label(frame, r, TextIds::ChestOpened, {0, 200}, 52,
                                           plat::UiStyle::GoldLight)->gameObject());
  plat::UiBuilder b(root->scene(), r);
  // The container and the gold text share the same centre, so Show hides the text when it builds a
  // cue.
  w->clubsContainer = HandleOf(b.MakeRect(frame, "ClubsContainer", {700, 200}, {0, 20}));
  w->text_Gold = HandleOf(WindowArt::Label(frame, r, "", {0, 20}, 64, plat::UiStyle::GoldLight));
  std::weak_ptr<HeroChestWindow> self = HandleOf(w);
  WindowArt::Action(frame, r, "Close", TextIds::Close, {0, -250}, plat::UiArt::ButtonKind::Gold,
                    IfAlive(self, &HeroChestWindow::OnBtn_Close), {360, 110});
  return w;
}

void HeroChestWindow::Show(int clubsID, bool claim) {
  WindowBase::Show(true, UIMgr::WindowFadeTime, {});
  if (auto t = go_title.lock()) t->SetActive(claim);
  auto gold = text_Gold.lock();
  // Ownership is read at this moment: a caller that adds the cue to ClubsList before calling Show
  // gets the gold form. This branch just displays the price and adds no gold itself.
  if (Owns(clubsID)) {
    if (gold) {
      gold->gameObject().SetActive(true);
      gold->text = LanguageText::Format(TextIds::GoldReward,
                                        {Tools::Convert_Gold(LocalDataMgr::GetClubsConfig(clubsID).Price)});
    }
    return;
  }
  if (gold) gold->gameObject().SetActive(false);
  auto container = clubsContainer.lock();
  if (!container) return;
  plat::GameObject* cue = ClubsTemplates::Build(container->gameObject().scene(),
                                                &container->gameObject(), clubsID);
  auto* rt = cue->GetComponent<plat::RectTransform>();
  // Anchors and pivot go to the centre, so position 0, 0 puts the cue in the middle of the
  // container.
  rt->SetAnchors({0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5});
  rt->anchoredPosition = {0, 0};
  go_clubs = HandleOf(cue);
  ClubsEffect::Add(cue);
  plat::Engine* engine = plat::Engine::Current();
  if (!claim || !engine) return;
  // It grows, then shrinks away while it flies into the shop button.
  auto& tweens = engine->tweens();
  // Growing takes 0.8 s and shrinking 1.2 s, together the 2 s of the flight below, so the cue
  // vanishes as it arrives. The handle is checked between them because closing the window destroys
  // the cue.
  tweens.Scale(*cue, {1.3, 1.3, 1}, 0.8).OnComplete([h = HandleOf(cue)] {
    plat::Engine* e = plat::Engine::Current();
    if (auto c = h.lock(); c && e) e->tweens().Scale(*c, {0, 0, 1}, 1.2);
  });
  auto target = buyClubsBtnPos.lock();
  // With no shop button set, the cue still grows and shrinks, but in place.
  if (!target) return;
  const plat::Rect from = rt->ScreenRect(), to = target->ScreenRect();
  // Centres of both rectangles in screen space: x = 100 with width 80 gives 140.
  const plat::Vec2 a{from.x + from.width / 2, from.y + from.height / 2};
  const plat::Vec2 z{to.x + to.width / 2, to.y + to.height / 2};
  // Shared by the getter and setter, which outlive this call. It runs from 0 to 1, and at 0.5 the
  // cue is halfway between a and z.
  auto progress = std::make_shared<double>(0);
  std::weak_ptr<plat::RectTransform> weakRt = HandleOf(rt);
  tweens.Float(cue, [progress] { return *progress; },
               [progress, weakRt, a, z](double t) {
                 *progress = t;
                 if (auto r = weakRt.lock()) UITools::SetScreenPosition(*r, a + (z - a) * t);
               },
               1.0, 2.0);
}

void HeroChestWindow::Show(const MapConfig& mapConfig, bool claim) {
  // The chest's reward value is used as the cue id.
  Show(mapConfig.ChestReward.Value, claim);
}

void HeroChestWindow::OnBtn_Close() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  Hide(true, UIMgr::WindowFadeTime, {});
}

void HeroChestWindow::OnDisable() {
  // After the gold form there is no cue from that opening, so an empty handle is normal here.
  if (auto c = go_clubs.lock()) c->scene().Destroy(c.get());
  go_clubs.reset();
  // The hint belongs to the level selection panel, so it is switched on there and stays after this
  // window closes.
  if (Owns(14) && UserDataMgr::CheckGuideCanStart(GuideStep::ClickBuyClubs, GuideStep::None)) {
    UIMgr* mgr = UIMgr::Instance();
    if (auto panel = mgr ? mgr->selectCheckpointPanel.lock() : nullptr)
      if (auto hint = panel->go_freeGuide_ClickBuyClubs.lock()) hint->SetActive(true);
  }
}
