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
#include "screens/HandleOf.h"
#include "screens/LoadPanel.h"
#include "screens/PhyFrame.h"
#include "screens/PhyNotEnoughWindow.h"
#include "screens/UIMgr.h"
#include "screens/UserSetWindow.h"
#include "screens/VideoPanel.h"
#include "screens/TextIds.h"
#include "screens/TitleScene.h"
#include "screens/WindowArt.h"
#include "screens/LanguageText.h"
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
  std::weak_ptr<TitleCommonPanel> self = HandleOf(panel);
  WindowArt::Action(root, r, "Play", TextIds::Play, {0, -140}, plat::UiArt::ButtonKind::Gold,
                    [self] { if (auto s = self.lock()) s->OnBtn_Play(); }, {480, 150});
  WindowArt::Action(root, r, "UserSet", TextIds::Settings, {0, -400}, plat::UiArt::ButtonKind::Navy,
                    [self] { if (auto s = self.lock()) s->OnBtn_UserSet(); }, {400, 110});
  WindowArt::Action(root, r, "Replays", TextIds::Replays, {0, -530}, plat::UiArt::ButtonKind::Navy,
                    [self] { if (auto s = self.lock()) s->OnBtn_Video(); }, {400, 110});
  plat::Text* next = b.MakeText(root, "Next", "", {700, 70}, {0, -270}, 40, UiStyle::Cream);
  next->shadow = true;
  panel->text_next = HandleOf(next);
  return panel;
}

int TitleCommonPanel::NextCheckpoint() {
  GameMgr* game = GameMgr::Instance();
  int last = game && game->MaxCheckpoint > 0 ? game->MaxCheckpoint : 1;
  return std::clamp(Tools::SaturatingAdd(UserDataMgr::UserData.Checkpoint, 1), 1, last);
}

void TitleCommonPanel::Awake() {
  PanelBase::Awake();
  EventMgr::Add(GameEvent::UO_AddPhy, this, &TitleCommonPanel::Event_Refresh);
  EventMgr::Add(GameEvent::UO_AddGold, this, &TitleCommonPanel::Event_Refresh);
  EventMgr::Add(GameEvent::UO_PassCheckpoint, this, &TitleCommonPanel::Event_Refresh);
  EventMgr::Add(GameEvent::UO_SetLanguage, this, &TitleCommonPanel::Event_Refresh);
}

void TitleCommonPanel::OnEnable() { Refresh(); }

void TitleCommonPanel::Event_Refresh(const EventPayload&) { Refresh(); }

void TitleCommonPanel::Refresh() {
  if (auto t = text_next.lock()) t->text = LanguageText::Format(TextIds::Level, {std::to_string(NextCheckpoint())});
}

void TitleCommonPanel::OnBtn_Play() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  IntoCheckpoint(NextCheckpoint(), true, CheckpointType::Normal);
}

void TitleCommonPanel::OnBtn_UserSet() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  UIMgr* mgr = UIMgr::Instance();
  if (auto w = mgr ? mgr->userSetWindow.lock() : nullptr) w->Show(true, UIMgr::WindowFadeTime, {});
}

void TitleCommonPanel::OnBtn_Video() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  Hide(true, UIMgr::PanelFadeTime, [] {
    UIMgr* ui = UIMgr::Instance();
    if (auto browser = ui ? ui->videoPanel.lock() : nullptr)
      browser->Show(true, UIMgr::PanelFadeTime, {});
  });
}

void TitleCommonPanel::IntoCheckpoint(int checkpointId, bool isDeductionPhy,
                                      CheckpointType checkpointType) {
  UIMgr* mgr = UIMgr::Instance();
  if (UserDataMgr::UserData.Phy <= 0) {
    if (auto w = mgr ? mgr->phyNotEnoughWindow.lock() : nullptr)
      w->Show(true, UIMgr::WindowFadeTime, {});
    return;
  }
  GameMgr* game = GameMgr::Instance();
  if (!game || !game->LoadCheckpoint(checkpointId, false, checkpointType, false)) {
    // The level's file cannot be used (logged): nothing is spent, the player stays on (or
    // comes back to) the title and is told.
    if (!gameObject().activeSelf()) Show(true, UIMgr::PanelFadeTime, {});
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kLevelUnreadableText);
    return;
  }
  // Spent only once the level is on its way.
  if (isDeductionPhy) UserDataMgr::AddPhy(-1);
  // Behind the loading transition: the title goes and the play screen comes over the level.
  std::weak_ptr<TitleCommonPanel> self = HandleOf(this);
  LoadPanel::Cover([self] {
    if (auto s = self.lock())
      if (s->gameObject().activeSelf()) s->Hide(false, 0, {});
    UIMgr* m = UIMgr::Instance();
    if (auto panel = m ? m->gamePanel.lock() : nullptr) panel->Show(false, 0, {});
  }, PlaceArea);
}

void TitleCommonPanel::PlaceArea() {
  if (GameMgr::Checkpoint.CheckpointType != CheckpointType::Normal) return;
  GameMgr* game = GameMgr::Instance();
  auto table = game ? game->GetTable() : nullptr;
  if (auto area = table ? table->areaCtl.lock() : nullptr)
    area->UpdateArea(GameMgr::Checkpoint.InitFixedAreaPos, GameMgr::Checkpoint.InitFixedAreaX,
                     GameMgr::Checkpoint.InitFixedAreaZ);
}

void TitleCommonPanel::ShowAfterLevel() {
  LoadPanel::Cover([] {
    UIMgr* m = UIMgr::Instance();
    if (auto title = m ? m->titleCommonPanel.lock() : nullptr) title->Show(false, 0, {});
  });
}
