// Every word on the play screen and its windows comes from the language table.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "PlayScreenFixture.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/ui/Text.h"
#include "progress/LanguageType.h"
#include "screens/BattleReportWindow.h"
#include "screens/GP_NormalModeFrame.h"
#include "screens/GamePanel.h"
#include "screens/HeroCheckpointInfoWindow.h"
#include "screens/PhyNotEnoughWindow.h"
#include "screens/TryAgainWindow.h"
#include "screens/LanguageText.h"
#include "screens/LoadPanel.h"
#include "screens/LoadingAnimation.h"
#include "platform/ui/RectTransform.h"
#include "screens/TextIds.h"
#include "support/LogCapture.h"

namespace {

// Shown texts that carry words: Latin letters, Portuguese accents or Chinese characters
// (signs such as the heart or the star are not words).
std::vector<plat::Text*> WordTexts(plat::Scene& scene) {
  std::vector<plat::Text*> out;
  const std::regex letters("[A-Za-z]|[\\xc3\\xe4-\\xe9]");
  for (auto& root : scene.roots())
    for (plat::Text* t : root->GetComponentsInChildren<plat::Text>(false))
      if (std::regex_search(t->text, letters)) out.push_back(t);
  return out;
}

}  // namespace

using LanguageScreens = PlayScreenFixture;

TEST_F(LanguageScreens, EveryShownWordIsATableTextInThePlayersLanguage) {
  ASSERT_TRUE(Enter(1));
  for (LanguageType lang : {LanguageType::Chinese, LanguageType::English, LanguageType::Portuguese}) {
    SCOPED_TRACE(int(lang));
    UserDataMgr::SetLanguage(lang);
    // The windows open over the play screen, so that what they write when shown is there too.
    MainSceneSetup::ShowPlayScreen();
    std::vector<WindowBase*> windows = {screens().tryAgainWindow.lock().get(),
                                        screens().phyNotEnoughWindow.lock().get(),
                                        screens().heroCheckpointInfoWindow.lock().get()};
    for (auto* w : windows) w->Show(false, 0, {});
    Tick(2);
    // The table's texts of this language, with "{0}" standing for any number.
    std::set<std::string> table;
    for (const LanguageConfig& c : LocalDataMgr::GetLanguageConfig())
      table.insert(LocalDataMgr::GetLanguageText(c.ID));
    size_t words = 0;
    std::string caption;
    for (plat::Text* t : WordTexts(*scene)) {
      // The combo caption is one text per character.
      if (t->gameObject().name().rfind("Letter", 0) == 0) {
        caption += t->text;
        continue;
      }
      // A banner may tell two things, one per line.
      std::stringstream lines(t->text);
      for (std::string line; std::getline(lines, line);) {
        std::string pattern = std::regex_replace(line, std::regex("[0-9][0-9.,]*[KMG]?"), "{0}");
        EXPECT_TRUE(table.count(line) || table.count(pattern))
            << "'" << line << "' on " << t->gameObject().path();
      }
      ++words;
    }
    EXPECT_GT(words, 10u);
    EXPECT_EQ(caption, LocalDataMgr::GetLanguageText(TextIds::Combo));
    for (auto* w : windows) w->Hide(false, 0, {});
  }
}

TEST_F(LanguageScreens, ChangingTheLanguageRewritesTheShownCaptionsAtOnce) {
  ASSERT_TRUE(Enter(1));
  UserDataMgr::SetLanguage(LanguageType::English);
  plat::Text* line = scene->Find("UI/GamePanel/Aids/LengtheningLine/Caption")->GetComponent<plat::Text>();
  EXPECT_EQ(line->text, LocalDataMgr::GetLanguageText(TextIds::Line, 1));
  UserDataMgr::SetLanguage(LanguageType::Portuguese);
  EXPECT_EQ(line->text, LocalDataMgr::GetLanguageText(TextIds::Line, 2));
  // The combo caption is rebuilt, one letter per character, when the screen shows again.
  UserDataMgr::SetLanguage(LanguageType::Chinese);
  auto panel = screens().gamePanel.lock();
  panel->Hide(false, 0, {});
  panel->Show(false, 0, {});
  EXPECT_EQ(panel->go_normalModeFrame.lock()->comboTextList.size(), 2u);
}

TEST_F(LanguageScreens, FormatFillsEveryPlaceholder) {
  struct Case {
    int id;
    std::vector<std::string> args;
    const char* english;
  };
  const Case cases[] = {{TextIds::Level, {"12"}, "LEVEL 12"},
                        {TextIds::LivesAd, {"3"}, "+3 LIVES  AD"},
                        {TextIds::Level, {}, "LEVEL {0}"}};
  LocalDataMgr::SetLanguageSource([] { return 1; });
  for (const auto& c : cases) EXPECT_EQ(LanguageText::Format(c.id, c.args), c.english);
  LocalDataMgr::SetLanguageSource({});
}

TEST_F(LanguageScreens, LoadingCaptionFollowsTheLanguageAtTheNextTransition) {
  for (LanguageType lang : {LanguageType::Portuguese, LanguageType::Chinese}) {
    SCOPED_TRACE(int(lang));
    UserDataMgr::SetLanguage(lang);
    auto load = screens().loadPanel.lock();
    load->Show({}, {});
    std::string caption;
    for (auto& w : load->loadingAnimation.lock()->textList)
      caption += w.lock()->gameObject().GetComponent<plat::Text>()->text;
    EXPECT_EQ(caption, LocalDataMgr::GetLanguageText(TextIds::Loading));
    load->Hide(false, 0, {});
  }
}

TEST(LanguageTexts, BuildingTheScreensAndEnteringALevelAsksForNoMissingText) {
  // The log is watched from before the scene is built: a text bound while its component is
  // still being added must not look up an empty id.
  testing_support::LogCapture log;
  struct Scene : PlayScreenFixture {
    void TestBody() override {}
  } scene;
  ASSERT_TRUE(scene.Enter(1));
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("no text"), std::string::npos) << line;
}
