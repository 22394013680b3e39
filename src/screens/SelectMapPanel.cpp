/*
 * Builds the list of map cards for one kind of level and plays their entrance. Show sets the kind,
 * colours, caption and visible cards before it opens the panel, because the cards read the kind as
 * they become active and Reveal animates only active ones. OnEnable starts that animation and
 * OnDisable ends it, so each opening plays it anew.
 */
#include "screens/SelectMapPanel.h"

#include <string>

#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TweenSystem.h"
#include "platform/store/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/MapSlot.h"
#include "screens/TextIds.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"

namespace {
constexpr int kSlots = 4;
}

SelectMapPanel* SelectMapPanel::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::UiBuilder b(canvas->scene(), r);
  plat::GameObject* root = &b.MakeFill(canvas, "SelectMapPanel")->gameObject();
  root->SetActive(false);
  auto* bg = root->AddComponent<plat::Image>();
  auto* panel = root->AddComponent<SelectMapPanel>();
  panel->image_bg = HandleOf(bg);
  panel->bgSpriteList = {plat::UiStyle::FeltDark, plat::Color::Bytes(52, 14, 26)};
  bg->color = panel->bgSpriteList[0];
  plat::Text* title = WindowArt::Label(root, r, TextIds::NormalMaps, {}, 80, plat::UiStyle::GoldLight);
  title->bold = true;
  title->rectTransform()->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 0.5});
  title->rectTransform()->anchoredPosition = {0, -150};
  panel->text_title = HandleOf(title);
  for (int i = 0; i < kSlots; ++i) {
    // Two columns and two rows: cards 0 and 1 sit at (-240, 330) and (240, 330), cards 2 and 3 at
    // (-240, -330) and (240, -330).
    plat::Vec2 pos{(i % 2 == 0 ? -240.0 : 240.0), 330.0 - (i / 2) * 660.0};
    MapSlot* slot = MapSlot::Create(root, r, i + 1, pos);
    // The card's way back to this panel, from which it reads checkpointType.
    slot->mapPanel = HandleOf(panel);
    panel->mapSlotList.push_back(HandleOf(slot));
  }
  std::weak_ptr<SelectMapPanel> self = HandleOf(panel);
  plat::Button* back = WindowArt::Action(root, r, "Return", TextIds::Return, {}, plat::UiArt::ButtonKind::Navy,
                                         IfAlive(self, &SelectMapPanel::OnBtn_Return), {360, 120});
  auto* brt = back->gameObject().GetComponent<plat::RectTransform>();
  brt->SetAnchors({0.5, 0}, {0.5, 0}, {0.5, 0.5});
  brt->anchoredPosition = {0, 130};
  return panel;
}

void SelectMapPanel::Show(CheckpointType type) {
  // Must be set before the cards are switched on below, or they would fill themselves for the
  // previous kind.
  checkpointType = type;
  if (auto bg = image_bg.lock())
    bg->color = bgSpriteList[type == CheckpointType::Hero ? 1 : 0];
  if (auto t = text_title.lock())
    if (auto* lt = t->gameObject().GetComponent<LanguageText>()) {
      lt->id = type == CheckpointType::Hero ? TextIds::HeroMaps : TextIds::NormalMaps;
      lt->Refresh();
    }
  // Only maps with a configuration of this kind get a card. The cards read the kind when they
  // become active, so the shown ones are refreshed here as well.
  for (auto& w : mapSlotList)
    if (auto s = w.lock()) {
      s->gameObject().SetActive(false);
      s->gameObject().SetActive(LocalDataMgr::GetMapConfig(type, s->mapId).has_value());
    }
  PanelBase::Show(true, UIMgr::PanelFadeTime, {});
}

void SelectMapPanel::OnEnable() { Reveal(); }

void SelectMapPanel::Reveal() {
  plat::Engine* engine = plat::Engine::Current();
  // Without an engine there are no tweens, so leaving before the cards are made clear and shrunk
  // keeps them visible.
  if (!engine) return;
  // Holds the indices of active cards only, so that hidden ones leave no gaps in the timing.
  std::vector<int> order;
  for (int i = 0; i < int(mapSlotList.size()); ++i)
    if (auto s = mapSlotList[i].lock(); s && s->gameObject().activeSelf()) order.push_back(i);
  // Seeded from the frame count, so the order depends on the moment of opening.
  plat::Random random(static_cast<uint64_t>(plat::Time::frameCount()) + 1);
  order = Tools::RandomList(order, random);
  for (size_t k = 0; k < order.size(); ++k) {
    auto slot = mapSlotList[order[k]].lock();
    if (!slot) continue;
    plat::GameObject& o = slot->gameObject();
    auto* group = o.GetComponent<plat::CanvasGroup>();
    if (!group) group = o.AddComponent<plat::CanvasGroup>();
    // The starting state is set at once and not left to the tweens, as those wait: the fourth card
    // begins after 0.03 * 3 = 0.09 s and would be seen at full size until then.
    group->alpha = 0;
    o.transform().SetLocalScale({0, 0, 1});
    std::weak_ptr<plat::CanvasGroup> g = HandleOf(group);
    engine->tweens()
        .Fade(&o, [g] { auto c = g.lock(); return c ? c->alpha : 1.0; },
              [g](double v) { if (auto c = g.lock()) c->alpha = float(v); }, 1.0, 0.5)
        .SetDelay(0.03 * k);
    engine->tweens().Scale(o, {1, 1, 1}, 0.9).SetDelay(0.03 * k).SetEase(plat::Ease::OutBounce);
  }
}

// Ends tweens still running on the cards, so that closing the panel early does not leave them
// working against the next Reveal.
void SelectMapPanel::OnDisable() {
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) return;
  for (auto& w : mapSlotList)
    if (auto s = w.lock()) engine->tweens().KillAll(&s->gameObject(), true);
}

// The title is fetched inside the callback, at the time it is needed, and nothing is shown if it
// no longer exists.
void SelectMapPanel::OnBtn_Return() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  Hide(true, UIMgr::PanelFadeTime, [] {
    UIMgr* mgr = UIMgr::Instance();
    if (auto title = mgr ? mgr->titleCommonPanel.lock() : nullptr)
      title->Show(true, UIMgr::PanelFadeTime, {});
  });
}
