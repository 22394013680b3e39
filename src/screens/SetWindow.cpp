/*
 * Builds the settings window used during a level and handles what it adds to the common settings:
 * the level caption, the choice of layout side, restart and leaving. UpdateUI copies the saved
 * state into the controls, and the toggle handlers write the player's choice back to UserDataMgr.
 * Restart and quit act on the level that GameMgr reports as current.
 */
#include "screens/SetWindow.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "progress/UserDataMgr.h"
#include "screens/BackNav.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"
#include "screens/LevelEntry.h"
#include "tableplay/GameMgr.h"

SetWindow* SetWindow::Create(plat::GameObject* canvas, plat::Renderer* r) {
  plat::GameObject* root = WindowArt::Root(canvas, "SetWindow");
  auto* w = root->AddComponent<SetWindow>();
  plat::GameObject* frame = &WindowArt::Panel(root, r, {960, 1160}, TextIds::Settings)->gameObject();
  w->text_checkpoint = HandleOf(
      WindowArt::Label(frame, r, "", {0, 420}, 44, plat::UiStyle::Cream));
  BuildCommon(w, frame, r, 300);

  WindowArt::Label(frame, r, TextIds::Layout, {0, 0}, 40, plat::UiStyle::GoldLight);
  plat::UiBuilder b(frame->scene(), r);
  plat::GameObject* sides = &b.MakeRect(frame, "Layout", {900, 96}, {0, -90})->gameObject();
  // The group ties the two sides together, so that choosing one switches the other off.
  auto* group = sides->AddComponent<plat::ToggleGroup>();
  std::weak_ptr<SetWindow> self = HandleOf(w);
  auto side = [&](const std::string& name, int textId, double x, void (SetWindow::*fn)(bool)) {
    plat::Toggle* t = b.MakeToggle(sides, name, "", {x, 0}, group);
    if (plat::GameObject* label = t->gameObject().Find("Label"))
      LanguageText::Bind(label->GetComponent<plat::Text>(), textId);
    t->AddListener(IfAlive(self, fn));
    return HandleOf(t);
  };
  w->toggle_left = side("Toggle_Left", TextIds::LayoutLeft, -190, &SetWindow::OnToggle_Left);
  w->toggle_right = side("Toggle_Right", TextIds::LayoutRight, 230, &SetWindow::OnToggle_Right);

  WindowArt::Row(frame, r, -260, 400, {360, 110},
                 {{"ResetPlay", TextIds::Restart, plat::UiArt::ButtonKind::Green,
                   IfAlive(self, &SetWindow::OnBtn_ResetPlay)},
                  {"Quit", TextIds::LeaveLevel, plat::UiArt::ButtonKind::Navy,
                   IfAlive(self, &SetWindow::OnBtn_Quit)}});
  WindowArt::Action(frame, r, "Close", TextIds::Close, {0, -420}, plat::UiArt::ButtonKind::Gold,
                    IfAlive(self, &SetWindow::OnBtn_Close), {360, 110});
  return w;
}

void SetWindow::UpdateUI() {
  SettingsWindow::UpdateUI();
  // Bound, so that switching the language in this window writes the caption again.
  if (auto t = text_checkpoint.lock())
    LanguageText::Bind(t.get(), TextIds::Level, {std::to_string(GameMgr::Checkpoint().ID)});
  const bool right = UserDataMgr::UserData().UILayoutType == UILayoutType::Right;
  // Set without notifying, so that showing the saved layout does not call the handlers below and
  // save it again.
  if (auto t = toggle_right.lock()) t->SetIsOnWithoutNotify(right);
  if (auto t = toggle_left.lock()) t->SetIsOnWithoutNotify(!right);
}

void SetWindow::OnToggle_Left(bool isOn) {
  // A switch changes both toggles; reacting only to the one turned on saves the layout once and
  // ignores the other's report.
  if (isOn) UserDataMgr::SetUILayout(UILayoutType::Left);
}

void SetWindow::OnToggle_Right(bool isOn) {
  if (isOn) UserDataMgr::SetUILayout(UILayoutType::Right);
}

void SetWindow::OnBtn_ResetPlay() {
  // The window closes only when the level was really entered again. On any other result it stays
  // open, and the player can still choose something else.
  if (LevelEntry::Enter(GameMgr::Checkpoint().ID, true, GameMgr::Checkpoint().CheckpointType) ==
      LevelEntry::Result::Entered)
    Hide(true, UIMgr::WindowFadeTime, {});
}

void SetWindow::OnBtn_Quit() {
  // The level is left first, then the window fades; unlike restart, this does not wait for a
  // result.
  BackNav::LeaveLevel();
  Hide(true, UIMgr::WindowFadeTime, {});
}
