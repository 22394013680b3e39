/*
 * Builds the rows that the settings windows have in common and ties them to the player's profile.
 * A press runs a handler, the handler writes to UserDataMgr, and UpdateUI reads the profile back
 * into the toggles, so the profile is the one source of what they show. UpdateUI is virtual: the
 * calls from OnEnable and from the volume handlers reach a derived window's version, which can
 * refresh its own rows as well. BuildCommon has to run before the handles are of use; an empty
 * handle is skipped.
 */
#include "screens/SettingsWindow.h"

#include "foundation/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "progress/UserDataMgr.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/TextIds.h"
#include "screens/UIMgr.h"
#include "screens/WindowArt.h"

namespace {

// A toggle row whose label is a language-table text; its value changes call `fn` on `w`.
plat::Toggle* Row(plat::GameObject* parent, plat::Renderer* r, const std::string& name, int textId,
                  plat::Vec2 pos, plat::ToggleGroup* group, std::weak_ptr<SettingsWindow> w,
                  void (SettingsWindow::*fn)(bool)) {
  // The toggle is made with an empty label, and the label is then bound to its language text. A
  // toggle without a "Label" child still works, just without words.
  plat::UiBuilder b(parent->scene(), r);
  plat::Toggle* t = b.MakeToggle(parent, name, "", pos, group);
  if (plat::GameObject* label = t->gameObject().Find("Label"))
    LanguageText::Bind(label->GetComponent<plat::Text>(), textId);
  // The listener holds the window weakly, so a change that arrives after the window has gone does
  // nothing.
  t->AddListener([w, fn](bool on) {
    if (auto s = w.lock()) (s.get()->*fn)(on);
  });
  return t;
}

// Any volume that differs from zero counts as on: 0.3 shows the switch on, although the switch
// itself stores 0 or 1.
bool IsOn(double volume) { return !Tools::FloatEquals(static_cast<float>(volume), 0.0f); }

void PlayClick() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
}

}  // namespace

void SettingsWindow::BuildCommon(SettingsWindow* w, plat::GameObject* frame, plat::Renderer* r,
                                 double top) {
  std::weak_ptr<SettingsWindow> self = HandleOf(w);
  w->toggle_bgm = HandleOf(Row(frame, r, "Toggle_BGM", TextIds::Music, {-190, top}, nullptr, self,
                               &SettingsWindow::OnToggle_BGM));
  w->toggle_se = HandleOf(Row(frame, r, "Toggle_SE", TextIds::Sound, {230, top}, nullptr, self,
                              &SettingsWindow::OnToggle_SE));
  WindowArt::Label(frame, r, TextIds::Language, {0, top - 110}, 40, plat::UiStyle::GoldLight);
  plat::UiBuilder b(frame->scene(), r);
  // The languages get a parent and a toggle group of their own, which makes them one choice; music
  // and sound pass no group and switch independently.
  plat::GameObject* langs = &b.MakeRect(frame, "Languages", {900, 96}, {0, top - 200})->gameObject();
  auto* group = langs->AddComponent<plat::ToggleGroup>();
  w->toggle_chn = HandleOf(Row(langs, r, "Toggle_CHN", TextIds::LanguageChinese, {-190, 0}, group,
                               self, &SettingsWindow::OnToggle_CHN));
  w->toggle_gbr = HandleOf(Row(langs, r, "Toggle_GBR", TextIds::LanguageEnglish, {90, 0}, group,
                               self, &SettingsWindow::OnToggle_GBR));
  w->toggle_prt = HandleOf(Row(langs, r, "Toggle_PRT", TextIds::LanguagePortuguese, {370, 0},
                               group, self, &SettingsWindow::OnToggle_PRT));
}

void SettingsWindow::OnEnable() { UpdateUI(); }

void SettingsWindow::UpdateUI() {
  const ::UserData& data = UserDataMgr::UserData();
  // Set without notifying, because the volume handlers call UpdateUI themselves: a notified change
  // here would write to the profile and come back into this method.
  if (auto t = toggle_bgm.lock()) t->SetIsOnWithoutNotify(IsOn(data.VolumeBGM));
  if (auto t = toggle_se.lock()) t->SetIsOnWithoutNotify(IsOn(data.VolumeSE));
  const int language = static_cast<int>(data.LanguageType);
  // A stored language outside the three leaves the language toggles as they are.
  if (language < 0 || language > 2) return;
  // The order must follow the numbers of LanguageType, since the position is compared with the
  // stored value: a stored 1 turns toggle_gbr on and the other two off.
  const std::weak_ptr<plat::Toggle>* langs[] = {&toggle_chn, &toggle_gbr, &toggle_prt};
  for (int i = 0; i < 3; ++i)
    if (auto t = langs[i]->lock()) t->SetIsOnWithoutNotify(i == language);
}

void SettingsWindow::OnToggle_BGM(bool isOn) {
  UserDataMgr::SetBGMVolume(isOn ? 1 : 0);
  UpdateUI();
}

void SettingsWindow::OnToggle_SE(bool isOn) {
  UserDataMgr::SetSEVolume(isOn ? 1 : 0);
  UpdateUI();
}

void SettingsWindow::OnToggle_CHN(bool isOn) {
  // A toggle being switched off is ignored, so moving from one language to another gives one click
  // and one stored language.
  if (!isOn) return;
  PlayClick();
  UserDataMgr::SetLanguage(LanguageType::Chinese);
}

void SettingsWindow::OnToggle_GBR(bool isOn) {
  if (!isOn) return;
  PlayClick();
  UserDataMgr::SetLanguage(LanguageType::English);
}

void SettingsWindow::OnToggle_PRT(bool isOn) {
  if (!isOn) return;
  PlayClick();
  UserDataMgr::SetLanguage(LanguageType::Portuguese);
}

void SettingsWindow::OnBtn_Close() { Hide(true, UIMgr::WindowFadeTime, {}); }
