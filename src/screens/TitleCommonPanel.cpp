/*
 * Builds the title screen and leads from it to the other screens and into levels. Settings and
 * shop open as windows over the title, while the level choice and the replay browser open from the
 * callback of the title's own Hide. IntoCheckpoint lets LevelEntry decide whether the level can be
 * entered and changes panels only on success, behind the loading cover. Other screens are looked
 * up through UIMgr's weak handles at the moment of use, and a missing one makes that step do
 * nothing.
 */
#include "screens/TitleCommonPanel.h"

#include <algorithm>

#include "foundation/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/Prompt.h"
#include "progress/UserDataMgr.h"
#include "screens/GamePanel.h"
#include "screens/GoldFrame.h"
#include "screens/BuyClubsWindow.h"
#include "screens/MetaArt.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/SelectMapPanel.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/ui/Button.h"
#include "screens/HandleOf.h"
#include "screens/LoadPanel.h"
#include "screens/PhyFrame.h"
#include "screens/UIMgr.h"
#include "screens/UserSetWindow.h"
#include "screens/VideoPanel.h"
#include "screens/TextIds.h"
#include "screens/TitleScene.h"
#include "screens/WindowArt.h"
#include "screens/LanguageText.h"
#include "screens/LevelEntry.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/GameMgr.h"
#include "tableplay/TableCtl.h"
#include "presentation/AudioMgr.h"

using plat::Color;
using plat::UiStyle;

TitleCommonPanel* TitleCommonPanel::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::UiBuilder b(canvas->scene(), r);
  plat::RectTransform* rt = b.MakeFill(canvas, "TitleCommonPanel");
  plat::GameObject* root = &rt->gameObject();
  // Off while it is being built: OnEnable starts the music and reads the badge handles, which are
  // set further down.
  root->SetActive(false);
  // A corner of the table under a lamp, behind everything else.
  TitleScene::Add(root);
  auto* panel = root->AddComponent<TitleCommonPanel>();

  plat::Text* name = b.MakeText(root, "Title", "", {1000, 200}, {0, 420}, 130,
                                UiStyle::GoldLight);
  LanguageText::Bind(name, TextIds::GameName);
  name->bold = true;
  name->outline = 4;
  name->outlineColor = UiStyle::Ink;
  name->shadow = true;
  plat::Text* subtitle = b.MakeText(root, "Subtitle", "", {1000, 80}, {0, 290}, 44, UiStyle::Cream);
  subtitle->shadow = true;
  LanguageText::Bind(subtitle, TextIds::Subtitle);

  // The energy with its countdown, and the gold, each with its advertisement button.
  PhyFrame::Create(root, r, {0, 160});
  GoldFrame::Create(root, r, {0, 40});
  // Weak, so the buttons' callbacks do not keep the panel alive.
  std::weak_ptr<TitleCommonPanel> self = HandleOf(panel);
  WindowArt::Action(root, r, "ComboMode", TextIds::Play, {0, -140}, plat::UiArt::ButtonKind::Gold,
                    IfAlive(self, &TitleCommonPanel::OnBtn_ComboMode), {480, 150});
  plat::Button* hero = WindowArt::Action(root, r, "HeroMode", TextIds::HeroMode, {-200, -320},
                                         plat::UiArt::ButtonKind::Green,
                                         IfAlive(self, &TitleCommonPanel::OnBtn_HeroMode), {360, 120});
  plat::UiBuilder hb(canvas->scene(), r);
  // Without a renderer the lock has no sprite, but the object still exists for UpdateUI to switch.
  plat::Image* lock = hb.MakeImage(&hero->gameObject(), "HeroLock", {70, 70}, {150, 40},
                                   r ? MetaArt::Lock(*r) : nullptr, Color::White());
  // The badges lie on the hero button and take no presses, so a press on them is left to the
  // button.
  lock->raycastTarget = false;
  panel->go_heroLock = HandleOf(&lock->gameObject());
  plat::Image* hint = hb.MakeImage(&hero->gameObject(), "Guide_Hero", {44, 44}, {-160, 44}, nullptr,
                                   {0.95f, 0.2f, 0.2f, 1});
  hint->cornerRadius = 22;
  hint->raycastTarget = false;
  plat::Text* mark = hb.MakeText(&hint->gameObject(), "Text", "!", {44, 44}, {}, 34, UiStyle::Cream);
  mark->bold = true;
  mark->raycastTarget = false;
  // Starts hidden; UpdateUI turns it on once enough levels are passed.
  hint->gameObject().SetActive(false);
  panel->go_guide_hero = HandleOf(&hint->gameObject());
  WindowArt::Action(root, r, "BuyClubs", TextIds::Shop, {200, -320}, plat::UiArt::ButtonKind::Gold,
                    IfAlive(self, &TitleCommonPanel::OnBtn_BuyClubs), {360, 120});
  WindowArt::Action(root, r, "UserSet", TextIds::Settings, {-200, -480}, plat::UiArt::ButtonKind::Navy,
                    IfAlive(self, &TitleCommonPanel::OnBtn_UserSet), {360, 110});
  WindowArt::Action(root, r, "Replays", TextIds::Replays, {200, -480}, plat::UiArt::ButtonKind::Navy,
                    IfAlive(self, &TitleCommonPanel::OnBtn_Video), {360, 110});
  return panel;
}

void TitleCommonPanel::OnEnable() {
  // The lobby music is requested on the first showing; later ones, such as the return from a
  // level, just redraw.
  if (!musicStarted_) {
    musicStarted_ = true;
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBGM(BGM::bgm_lobby);
  }
  UpdateUI();
}

void TitleCommonPanel::UpdateUI() {
  const int32_t passed = UserDataMgr::UserData().Checkpoint;
  // The lock is set both ways on every call, by the same comparison that OnBtn_HeroMode uses, so
  // badge and button agree.
  if (auto lock = go_heroLock.lock()) lock->SetActive(passed < LocalDataMgr::HeroUnlockNeedCheckpoint);
  // The hint has its own limit, separate from the unlock constant: 9 passed levels leave it
  // hidden, 10 show it. Nothing here turns it off again.
  if (passed > 9)
    if (auto hint = go_guide_hero.lock()) hint->SetActive(true);
}

void TitleCommonPanel::OpenMode(CheckpointType type) {
  // The callback captures the mode and not the panel, and looks UIMgr up when it runs.
  Hide(true, UIMgr::PanelFadeTime, [type] {
    UIMgr* m = UIMgr::Instance();
    // The map panel is only told the mode here; the screen that opens is the level choice.
    if (auto maps = m ? m->selectMapPanel.lock() : nullptr) maps->checkpointType = type;
    // The map number is kept at 1 or more: a player whose highest map is 0 starts on map 1, one
    // who has reached map 3 gets map 3.
    if (auto panel = m ? m->selectCheckpointPanel.lock() : nullptr)
      panel->Show(std::max(UserDataMgr::GetMaxMapID(type), 1), type);
  });
}

void TitleCommonPanel::OnBtn_ComboMode() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  OpenMode(CheckpointType::Normal);
}

void TitleCommonPanel::OnBtn_HeroMode() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // A locked press still clicks, then explains itself with a toast and leaves the title up.
  if (UserDataMgr::UserData().Checkpoint < LocalDataMgr::HeroUnlockNeedCheckpoint) {
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kHeroLockedText);
    return;
  }
  OpenMode(CheckpointType::Hero);
}

void TitleCommonPanel::OnBtn_UserSet() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // The title is not hidden, so it is still there when the window closes.
  UIMgr* mgr = UIMgr::Instance();
  if (auto w = mgr ? mgr->userSetWindow.lock() : nullptr) w->Show(true, UIMgr::WindowFadeTime, {});
}

void TitleCommonPanel::OnBtn_Video() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // The browser opens from the hide callback, so the two panels follow one another.
  Hide(true, UIMgr::PanelFadeTime, [] {
    UIMgr* ui = UIMgr::Instance();
    if (auto browser = ui ? ui->videoPanel.lock() : nullptr)
      browser->Show(true, UIMgr::PanelFadeTime, {});
  });
}

void TitleCommonPanel::OnBtn_BuyClubs() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  UIMgr* mgr = UIMgr::Instance();
  if (auto w = mgr ? mgr->buyClubsWindow.lock() : nullptr) w->Show(true, UIMgr::WindowFadeTime, {});
}

void TitleCommonPanel::IntoCheckpoint(int checkpointId, bool isDeductionPhy,
                                      CheckpointType checkpointType) {
  // Asked before any panel is touched, so both early returns below start from the screens as they
  // were.
  const LevelEntry::Result entry =
      LevelEntry::Enter(checkpointId, false, checkpointType, isDeductionPhy);
  if (entry == LevelEntry::Result::NoEnergy) return;
  UIMgr* mgr = UIMgr::Instance();
  if (entry == LevelEntry::Result::Unreadable) {
    // Nothing is spent (the player was told): the player stays on (or comes back to) the level
    // choice or the title.
    auto choice = mgr ? mgr->selectCheckpointPanel.lock() : nullptr;
    // If the title or the level choice is already up there is nothing to bring back. With neither
    // up, the player would be left without a screen to choose from.
    const bool choiceOpen = choice && choice->gameObject().activeSelf();
    if (!gameObject().activeSelf() && !choiceOpen) {
      // A level choice that already has a map comes back with it, through the base Show, as its
      // own Show expects a map and a mode. Without a map there is nothing to list, so the title is
      // shown instead.
      if (choice && choice->MapConfig) choice->PanelBase::Show(true, UIMgr::PanelFadeTime, {});
      else Show(true, UIMgr::PanelFadeTime, {});
    }
    return;
  }
  // Behind the loading transition: the title goes and the play screen comes over the level.
  std::weak_ptr<TitleCommonPanel> self = HandleOf(this);
  // The first callback swaps the panels while the cover hides them, hence no fades and zero times.
  // PlaceArea is passed separately because it has to wait until the cover has gone.
  LoadPanel::Cover([self] {
    if (auto s = self.lock())
      if (s->gameObject().activeSelf()) s->Hide(false, 0, {});
    UIMgr* m = UIMgr::Instance();
    // The level may have been chosen there, so this panel has to go as well as the title. The
    // qualified call runs the base Hide directly.
    if (auto choice = m ? m->selectCheckpointPanel.lock() : nullptr)
      if (choice->gameObject().activeSelf()) choice->PanelBase::Hide(false, 0, {});
    if (auto panel = m ? m->gamePanel.lock() : nullptr) panel->Show(false, 0, {});
  }, PlaceArea);
}

void TitleCommonPanel::PlaceArea() {
  // Reads the level that is current when the cover has gone. Hero levels are left alone, and so is
  // a table or area that is no longer there.
  if (GameMgr::Checkpoint().CheckpointType != CheckpointType::Normal) return;
  GameMgr* game = GameMgr::Instance();
  auto table = game ? game->GetTable() : nullptr;
  if (auto area = table ? table->areaCtl.lock() : nullptr)
    area->UpdateArea(GameMgr::Checkpoint().InitFixedAreaPos, GameMgr::Checkpoint().InitFixedAreaX,
                     GameMgr::Checkpoint().InitFixedAreaZ);
}

// Static, so a caller needs no title handle. Showing the title runs OnEnable, which redraws the
// hero badges from the progress just made.
void TitleCommonPanel::ShowAfterLevel() {
  LoadPanel::Cover([] {
    UIMgr* m = UIMgr::Instance();
    if (auto title = m ? m->titleCommonPanel.lock() : nullptr) title->Show(false, 0, {});
  });
}
