/*
 * Builds the shop window and switches between its cue frame and its table frame. The two tab
 * toggles share one group and call OnToggle_Clubs and OnToggle_Table, which close both frames and
 * then show their own. While the table tab is locked, its handler hands the selection back to the
 * cue tab. OnDisable selects the cue tab again, which prepares the next opening. Two hint dots are
 * switched on in OnEnable and go out once the player has acted.
 */
#include "screens/BuyClubsWindow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"
#include "presentation/AudioMgr.h"
#include "presentation/Prompt.h"
#include "progress/GuideStep.h"
#include "progress/UserDataMgr.h"
#include "screens/BCW_ClubsFrame.h"
#include "screens/BCW_TableFrame.h"
#include "screens/GoldFrame.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/UITools.h"
#include "screens/WindowArt.h"

namespace {
constexpr int kTableLockedText = 20003;

void PlaySE(SE se) {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(se);
}

// A red "!" dot that draws the eye to a control.
plat::GameObject* Hint(plat::UiBuilder& b, plat::GameObject* parent, plat::Vec2 pos) {
  plat::Image* dot = b.MakeImage(parent, "Hint", {46, 46}, pos, nullptr, {0.95f, 0.2f, 0.2f, 1});
  // Half of the 46 side, which turns the square into a disc.
  dot->cornerRadius = 23;
  // The dot lies on top of other controls; as a raycast target it would catch the taps meant for
  // them.
  dot->raycastTarget = false;
  plat::Text* t = b.MakeText(&dot->gameObject(), "Text", "!", {46, 46}, {}, 34, plat::UiStyle::Cream);
  t->bold = true;
  t->raycastTarget = false;
  dot->gameObject().SetActive(false);
  return &dot->gameObject();
}

// At Checkpoint 9 the tab is still locked, at 10 it is open. OnEnable tests the same limit as
// Checkpoint > 9 for the hint, so the two must change together.
bool TableTabLocked() { return UserDataMgr::UserData().Checkpoint <= 9; }
}  // namespace

BuyClubsWindow* BuyClubsWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "BuyClubsWindow");
  auto* w = root->AddComponent<BuyClubsWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {1000, 1640}, TextIds::Shop)->gameObject();
  plat::UiBuilder b(root->scene(), r);
  std::weak_ptr<BuyClubsWindow> self = HandleOf(w);
  GoldFrame::Create(frame, r, {0, 530});
  plat::GameObject* tabs = &b.MakeRect(frame, "Tabs", {900, 96}, {0, 650})->gameObject();
  auto* group = tabs->AddComponent<plat::ToggleGroup>();
  // Both tabs are made alike: an empty label is bound to its text id, and the listener goes
  // through a weak handle to the window.
  auto tab = [&](const std::string& name, int textId, double x, void (BuyClubsWindow::*fn)(bool)) {
    plat::Toggle* t = b.MakeToggle(tabs, name, "", {x, 0}, group);
    if (plat::GameObject* label = t->gameObject().Find("Label"))
      LanguageText::Bind(label->GetComponent<plat::Text>(), textId);
    t->AddListener(IfAlive(self, fn));
    return t;
  };
  plat::Toggle* clubs = tab("Toggle_Clubs", TextIds::Cues, -150, &BuyClubsWindow::OnToggle_Clubs);
  plat::Toggle* table = tab("Toggle_Table", TextIds::Tables, 300, &BuyClubsWindow::OnToggle_Table);
  w->toggle_clubs = HandleOf(clubs);
  w->toggle_table = HandleOf(table);
  w->guide_buyTable = HandleOf(Hint(b, &table->gameObject(), {-200, 40}));
  BCW_ClubsFrame* clubsFrame = BCW_ClubsFrame::Create(frame, r);
  BCW_TableFrame* tableFrame = BCW_TableFrame::Create(frame, r);
  w->clubsFrame = HandleOf(clubsFrame);
  w->tableFrame = HandleOf(tableFrame);
  // A child of the cue frame, so the dot is out of sight whenever that frame is hidden.
  w->guide_useClubs = HandleOf(Hint(b, &clubsFrame->gameObject(), {380, 520}));
  WindowArt::Action(frame, r, "Close", TextIds::Close, {0, -740}, plat::UiArt::ButtonKind::Gold,
                    IfAlive(self, &BuyClubsWindow::OnBtn_Close), {360, 110});
  // The shop opens on the cue tab.
  clubs->SetIsOnWithoutNotify(true);
  // The toggle was switched on without notifying, so OnToggle_Clubs has not run and the frame must
  // be activated here.
  clubsFrame->gameObject().SetActive(true);
  return w;
}

void BuyClubsWindow::OnEnable() {
  const ::UserData& u = UserDataMgr::UserData();
  // Set anew at each opening, so the dot comes back even if the table tab was visited last time.
  if (auto g = guide_buyTable.lock()) g->SetActive(u.Checkpoint > 9);
  // This only switches the dot on; Update switches it off.
  if (UserDataMgr::CheckGuideCanStart(GuideStep::ClickUseClubs, GuideStep::ClickBuyClubs))
    if (auto g = guide_useClubs.lock()) g->SetActive(true);
}

void BuyClubsWindow::Update() {
  auto hint = guide_useClubs.lock();
  // A press anywhere puts the hint out, not just one on the control it points to.
  if (hint && hint->activeSelf() && scene().System<plat::UiSystem>().PrimaryPressed())
    hint->SetActive(false);
}

void BuyClubsWindow::OnDisable() {
  // The locked handles are held in locals so that the raw pointers passed below stay valid for the
  // whole call.
  auto clubs = toggle_clubs.lock();
  auto table = toggle_table.lock();
  UITools::SetToggleIsOn(clubs.get(), {clubs.get(), table.get()});
}

void BuyClubsWindow::OnBtn_Close() {
  PlaySE(SE::click_button);
  Hide(true, UIMgr::WindowFadeTime, {});
}

void BuyClubsWindow::CloseAllFrame() {
  if (auto f = clubsFrame.lock()) f->Hide();
  if (auto f = tableFrame.lock()) f->Hide();
}

void BuyClubsWindow::OnToggle_Clubs(bool isOn) {
  auto frame = clubsFrame.lock();
  // The off call needs no work, since the tab being switched on closes both frames. An already
  // open frame is left alone, which also keeps the page sound quiet when a refused table tab gives
  // the selection back.
  if (!isOn || !frame || frame->gameObject().activeSelf()) return;
  PlaySE(SE::popup_page);
  // Must come before Show, because it hides this tab's frame too.
  CloseAllFrame();
  frame->Show();
}

void BuyClubsWindow::OnToggle_Table(bool isOn) {
  if (!isOn) return;
  // Tested before any frame is touched. At Checkpoint 9 a tap on the table tab turns the cue
  // toggle on again, OnToggle_Clubs finds its frame still active and returns, and only the toast
  // is seen.
  if (TableTabLocked()) {
    if (auto clubs = toggle_clubs.lock()) clubs->SetIsOn(true);
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kTableLockedText);
    return;
  }
  auto frame = tableFrame.lock();
  if (!frame || frame->gameObject().activeSelf()) return;
  PlaySE(SE::popup_page);
  CloseAllFrame();
  frame->Show();
  // Reached only when the table frame really opens, so a refused tap does not use up the hint.
  if (auto g = guide_buyTable.lock()) g->SetActive(false);
}
