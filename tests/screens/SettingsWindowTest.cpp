// The two settings windows in the running main scene, driven through taps.
#include <gtest/gtest.h>

#include "PlayScreenFixture.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "presentation/AudioMgr.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/BuyClubsWindow.h"
#include "screens/GamePanel.h"
#include "screens/LanguageText.h"
#include "screens/PhyNotEnoughWindow.h"
#include "screens/SetWindow.h"
#include "screens/TextIds.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UserSetWindow.h"

namespace {

struct Settings : PlayScreenFixture {
  // A wrong path or an object without a text gives a marker holding the path, so the failed
  // comparison names what was missing instead of crashing.
  std::string TextAt(const std::string& path) {
    plat::GameObject* o = scene->Find(path);
    auto* t = o ? o->GetComponent<plat::Text>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
  }
  // A missing object reads the same as a switch that is off, so an expected false proves something
  // only where the same path is also seen to be on.
  bool IsOn(const std::string& path) {
    plat::GameObject* o = scene->Find(path);
    auto* t = o ? o->GetComponent<plat::Toggle>() : nullptr;
    return t && t->isOn();
  }
  void OpenTitleSettings() {
    TapObject("Canvas/TitleCommonPanel/UserSet");
    Tick(20);
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on, which is why
  // callers that depend on the window check for it themselves or fail on its contents.
  void OpenPlaySettings() {
    ASSERT_TRUE(Enter(1));
    Tick(30);
    TapObject("UI/GamePanel/Set");
    Tick(20);
  }
};

// Indexed by the number of LanguageType: 0 is Chinese and 2 Portuguese, so the order of the names
// must follow the enum.
const char* const kLanguageToggle[] = {"Toggle_CHN", "Toggle_GBR", "Toggle_PRT"};

TEST_F(Settings, LanguageChosenOnTheTitleRewritesEveryShownTextAtOnce) {
  OpenTitleSettings();
  ASSERT_TRUE(Active(screens().userSetWindow.lock().get()));
  const std::string langs = "Canvas/UserSetWindow/Frame/Languages/";
  // Each later pass changes away from the language before it, so a text that was not rewritten
  // still holds the previous words and fails.
  for (int language : {0, 2, 1}) {
    SCOPED_TRACE(language);
    TapObject(langs + kLanguageToggle[language]);
    EXPECT_EQ(int(UserDataMgr::UserData().LanguageType), language);
    // The title beneath, the window's own words and the title's formatted level line.
    EXPECT_EQ(TextAt("Canvas/TitleCommonPanel/Title"),
              LocalDataMgr::GetLanguageText(TextIds::GameName, language));
    EXPECT_EQ(TextAt("Canvas/UserSetWindow/Frame/Title"),
              LocalDataMgr::GetLanguageText(TextIds::Settings, language));
    EXPECT_EQ(TextAt("Canvas/UserSetWindow/Frame/Toggle_BGM/Label"),
              LocalDataMgr::GetLanguageText(TextIds::Music, language));
    EXPECT_EQ(TextAt("Canvas/TitleCommonPanel/HeroMode/Text"),
              LocalDataMgr::GetLanguageText(TextIds::HeroMode, language));
    // The energy and gold bars' advertisement captions, filled with their rewards.
    EXPECT_EQ(TextAt("Canvas/TitleCommonPanel/PhyFrame/PlayAds/Text"),
              LanguageText::Format(TextIds::AdReward,
                                   {std::to_string(LocalDataMgr::AdsRecoveryPhy)}));
    // The gold reward is not compared: formatting with an empty argument leaves the caption's
    // fixed beginning, and rfind from position 0 returns 0 only when the caption starts with it.
    EXPECT_EQ(TextAt("Canvas/TitleCommonPanel/GoldFrame/PlayAds/Text").rfind(
                  LanguageText::Format(TextIds::AdReward, {""}), 0),
              0u);
    // Exactly one toggle may be on, so the tap has to switch the former language off as well.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(IsOn(langs + kLanguageToggle[i]), i == language) << i;
  }
}

TEST_F(Settings, LanguageChosenInPlayReachesTheHudAndTheHiddenScreensWhenTheyReturn) {
  OpenPlaySettings();
  ASSERT_TRUE(Active(screens().setWindow.lock().get()));
  TapObject("Canvas/SetWindow/Frame/Languages/Toggle_PRT");
  // Read straight after the tap, with no frames stepped by the test in between, while the settings
  // window still lies over the play screen.
  EXPECT_EQ(TextAt("UI/GamePanel/AimingPoint/Caption"),
            LocalDataMgr::GetLanguageText(TextIds::Spin, 2));
  EXPECT_EQ(TextAt("Canvas/SetWindow/Frame/Layout/Toggle_Left/Label"),
            LocalDataMgr::GetLanguageText(TextIds::LayoutLeft, 2));
  // The window's own level line, filled with the level's number, follows the language too.
  EXPECT_EQ(TextAt("Canvas/SetWindow/Frame/Text"), LanguageText::Format(TextIds::Level, {"1"}));
  // The expected text above is formatted in the current language, so it would also match if the
  // tap had changed nothing; this line shows that the words are no longer the English ones.
  EXPECT_NE(TextAt("Canvas/SetWindow/Frame/Text"), "LEVEL 1");
  TapObject("Canvas/SetWindow/Frame/Quit");
  Tick(120);
  // Leaving goes to the level choice (its formatted heading too), and back from there the title.
  ASSERT_TRUE(Active(screens().selectCheckpointPanel.lock().get()));
  EXPECT_EQ(TextAt("Canvas/SelectCheckpointPanel/TopBar/Maps/Text"),
            LanguageText::Format(TextIds::MapTitle, {"1"}));
  // The literal pins the language for the same reason: Format alone would agree with a heading in
  // whatever language is current.
  EXPECT_EQ(LanguageText::Format(TextIds::MapTitle, {"1"}), "MAPA 1");
  TapObject("Canvas/SelectCheckpointPanel/TopBar/Return");
  Tick(40);
  ASSERT_TRUE(Active(screens().titleCommonPanel.lock().get()));
  EXPECT_EQ(TextAt("Canvas/TitleCommonPanel/Title"),
            LocalDataMgr::GetLanguageText(TextIds::GameName, 2));
}

TEST_F(Settings, SwitchesAreSavedInTheProfileAndOnIsExactlyFullVolume) {
  // The volumes are set before the window opens, since it takes its switches from the profile: 0
  // shows as off, and a partial 0.4 already shows as on.
  UserDataMgr::UserData().VolumeBGM = 0;
  UserDataMgr::UserData().VolumeSE = 0.4;
  OpenTitleSettings();
  const std::string frame = "Canvas/UserSetWindow/Frame/";
  EXPECT_FALSE(IsOn(frame + "Toggle_BGM"));
  EXPECT_TRUE(IsOn(frame + "Toggle_SE"));
  TapObject(frame + "Toggle_BGM");
  TapObject(frame + "Toggle_SE");
  EXPECT_TRUE(IsOn(frame + "Toggle_BGM"));
  EXPECT_FALSE(IsOn(frame + "Toggle_SE"));
  // Switching on gives full volume, not some remembered level, and switching off the sound that
  // stood at 0.4 gives exactly 0.
  EXPECT_EQ(AudioMgr::Instance()->VolumeBGM(), 1.0f);
  EXPECT_EQ(AudioMgr::Instance()->VolumeSE(), 0.0f);
  // What a later start reads back.
  UserDataMgr::UserData().VolumeBGM = 0.5;
  UserDataMgr::UserData().VolumeSE = 0.5;
  // Both volumes in memory were just overwritten with 0.5, which neither switch produces, so the 1
  // and 0 found after loading can only come from what the taps saved.
  UserDataMgr::Load();
  EXPECT_EQ(UserDataMgr::UserData().VolumeBGM, 1.0);
  EXPECT_EQ(UserDataMgr::UserData().VolumeSE, 0.0);
}

TEST_F(Settings, LayoutAndLanguageAreSavedInTheProfile) {
  OpenPlaySettings();
  EXPECT_TRUE(IsOn("Canvas/SetWindow/Frame/Layout/Toggle_Left"));
  TapObject("Canvas/SetWindow/Frame/Layout/Toggle_Right");
  TapObject("Canvas/SetWindow/Frame/Languages/Toggle_CHN");
  EXPECT_FALSE(IsOn("Canvas/SetWindow/Frame/Layout/Toggle_Left"));
  // Memory is set to values other than the chosen ones before loading, so Right and Chinese can
  // only come back from the saved profile.
  UserDataMgr::UserData().UILayoutType = UILayoutType::Left;
  UserDataMgr::UserData().LanguageType = LanguageType::English;
  UserDataMgr::Load();
  EXPECT_EQ(UserDataMgr::UserData().UILayoutType, UILayoutType::Right);
  EXPECT_EQ(UserDataMgr::UserData().LanguageType, LanguageType::Chinese);
}

TEST_F(Settings, AStoredLanguageOutOfRangeLeavesTheLanguageTogglesAlone) {
  OpenTitleSettings();
  const std::string langs = "Canvas/UserSetWindow/Frame/Languages/";
  // The state is recorded first because the test does not care which toggle is on, only that the
  // refresh changes none of them.
  const bool before[] = {IsOn(langs + kLanguageToggle[0]), IsOn(langs + kLanguageToggle[1]),
                         IsOn(langs + kLanguageToggle[2])};
  // Only 0 to 2 have a toggle. With 7 the refresh has nothing to select, and it must neither index
  // past the three nor clear the present choice.
  UserDataMgr::UserData().LanguageType = static_cast<LanguageType>(7);
  screens().userSetWindow.lock()->UpdateUI();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(IsOn(langs + kLanguageToggle[i]), before[i]) << i;
}

TEST_F(Settings, RestartSpendsOneEnergyOnlyWhenThereIsOne) {
  struct Case {
    int energy;
    int energyAfter;
    bool reloads;
    bool noEnergyWindow;
  } cases[] = {{0, 0, false, true}, {1, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.energy);
    OpenPlaySettings();
    // Set only once the level is running, so that nothing done while entering it can alter the
    // case's starting energy.
    UserDataMgr::UserData().Phy = c.energy;
    // Counted after entering, so that only a load caused by the restart tap can raise the number.
    size_t loads = Count(GameEvent::LoadCheckpointComplete);
    TapObject("Canvas/SetWindow/Frame/ResetPlay");
    Tick(60);
    EXPECT_EQ(UserDataMgr::UserData().Phy, c.energyAfter);
    EXPECT_EQ(Count(GameEvent::LoadCheckpointComplete) > loads, c.reloads);
    // With or without a restart, level 1 remains the current level.
    EXPECT_EQ(GameMgr::Checkpoint().ID, 1);
    EXPECT_EQ(Active(screens().phyNotEnoughWindow.lock().get()), c.noEnergyWindow);
    // The settings stay open only when nothing happened.
    EXPECT_EQ(Active(screens().setWindow.lock().get()), c.noEnergyWindow);
    // With no energy both windows are still open here; they are closed so that the second case
    // starts from the bare play screen.
    if (auto w = screens().phyNotEnoughWindow.lock()) w->Hide(false, 0, {});
    if (auto w = screens().setWindow.lock()) w->Hide(false, 0, {});
    Tick(5);
  }
}

TEST_F(Settings, LeavingClearsTheTableCostsNothingAndBringsBackTheLevelChoice) {
  OpenPlaySettings();
  int energy = UserDataMgr::UserData().Phy;
  // The clear event is compared with this starting count, so clears from entering the level do not
  // matter, and leaving must add exactly one.
  size_t clears = Count(GameEvent::ClearCheckpoint);
  EXPECT_EQ(TextAt("Canvas/SetWindow/Frame/Text"), LanguageText::Format(TextIds::Level, {"1"}));
  TapObject("Canvas/SetWindow/Frame/Quit");
  Tick(120);
  EXPECT_EQ(Count(GameEvent::ClearCheckpoint), clears + 1);
  EXPECT_FALSE(game().HasCheckpoint());
  EXPECT_EQ(UserDataMgr::UserData().Phy, energy);
  EXPECT_FALSE(Active(screens().setWindow.lock().get()));
  EXPECT_TRUE(Active(screens().selectCheckpointPanel.lock().get()));
  // Leaving play goes back one step, to the level choice, and not all the way to the title.
  EXPECT_FALSE(Active(screens().titleCommonPanel.lock().get()));
}

TEST_F(Settings, QuitFromTheTitlePlaysTheButtonSoundThenEndsTheProgram) {
  OpenTitleSettings();
  // Opening the settings took a tap of its own, so the record is emptied to count only the sound
  // of the quit button.
  played.clear();
  EXPECT_FALSE(engine->quitRequested());
  TapObject("Canvas/UserSetWindow/Frame/Quit");
  EXPECT_EQ(PlayedCount("Audio/SE/click_button"), 1);
  EXPECT_TRUE(engine->quitRequested());
}

}  // namespace

// The play screen's shop button opens the shop over the level, which stays in play beneath, in
// either layout (a tap in the middle of the button reaches it, so nothing else covers it), also
// in a level with waiting balls, whose toggle shares the top band.
TEST_F(Settings, ShopButtonOpensTheShopOverTheLevelInEitherLayout) {
  for (int level : {1, 5}) {
    for (UILayoutType layout : {UILayoutType::Right, UILayoutType::Left}) {
      SCOPED_TRACE("level " + std::to_string(level) + " layout " + std::to_string(int(layout)));
      ASSERT_TRUE(Enter(level));
      Tick(30);
      // Checks the premise of the two levels: only level 5 has waiting balls, and so the toggle
      // that shares the band with the shop button.
      ASSERT_EQ(!GameMgr::Instance()->LatentBallList.empty(), level == 5);
      auto shop = screens().buyClubsWindow.lock();
      ASSERT_TRUE(shop);
      UserDataMgr::SetUILayout(layout);
      Tick(2);
      ASSERT_FALSE(Active(shop.get()));
      TapObject("UI/GamePanel/BuyClubs");
      Tick(20);
      EXPECT_TRUE(Active(shop.get()));
      EXPECT_TRUE(Active(screens().gamePanel.lock().get()));
      EXPECT_EQ(GameMgr::Checkpoint().ID, level);
      // The shop has to be gone before the next pass, which asserts that it is closed and then
      // taps the button beneath it.
      shop->Hide(false, 0, {});
      Tick(2);
    }
  }
}
