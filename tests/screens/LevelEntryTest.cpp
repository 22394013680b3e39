// Entering a level again from the windows over the table: the pause window's restart, the retry
// window and the hero result's retry and next level. Energy goes only when the level loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "PlayScreenFixture.h"
#include "leveldata/LevelReader.h"
#include "leveldata/LocalDataMgr.h"
#include "screens/HeroBattleReportWindow.h"
#include "screens/LevelEntry.h"
#include "screens/SetWindow.h"
#include "screens/TryAgainWindow.h"
#include "support/LogCapture.h"

namespace {

// Each test in the suite gets a fresh main scene from the base fixture, with its own temporary
// copy of the level files, so a test may damage them freely.
struct LevelEntryTest : PlayScreenFixture {};

// One button that enters a level. `open` hands back a bare pointer after its own lock has ended,
// so the scene must keep the window alive for the rest of the row.
struct Case {
  const char* name;
  CheckpointType type;
  int next;  ///< the level the button enters (the table holds level 1)
  std::function<WindowBase*(UIMgr&)> open;
  std::function<void(UIMgr&)> press;
};

}  // namespace

// Every row runs the same course in one shared scene: play level 1, open the window, break the
// file of level `next`, press, then repair the file and press again. The second press shows that
// the refusal came from the file alone.
TEST_F(LevelEntryTest, ALevelThatCannotBeLoadedCostsNoEnergyAndKeepsTheWindow) {
  const Case cases[] = {
      {"the pause window's restart", CheckpointType::Normal, 1,
       [](UIMgr& s) {
         auto w = s.setWindow.lock();
         w->Show(false, 0, {});
         return w.get();
       },
       [](UIMgr& s) { s.setWindow.lock()->OnBtn_ResetPlay(); }},
      {"the retry window", CheckpointType::Normal, 1,
       [](UIMgr& s) {
         auto w = s.tryAgainWindow.lock();
         w->Show(false, 0, {});
         return w.get();
       },
       [](UIMgr& s) { s.tryAgainWindow.lock()->OnBtn_Reset(); }},
      {"the hero result's retry", CheckpointType::Hero, 1,
       [](UIMgr& s) {
         auto w = s.heroBattleReportWindow.lock();
         w->Show(false);
         return w.get();
       },
       [](UIMgr& s) { s.heroBattleReportWindow.lock()->OnBtn_ResetPlay(); }},
      {"the hero result's next level", CheckpointType::Hero, 2,
       [](UIMgr& s) {
         auto w = s.heroBattleReportWindow.lock();
         w->Show(true);
         return w.get();
       },
       [](UIMgr& s) { s.heroBattleReportWindow.lock()->OnBtn_Next(); }},
  };
  LocalDataMgr::Init();
  // The toast is recognised by its exact text, so the text must exist before any toast is counted.
  const std::string message = LocalDataMgr::GetLanguageText(LevelEntry::kUnreadableText);
  ASSERT_FALSE(message.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir.path / (LevelReader::GetPath(c.type, c.next) + ".json");
    std::ifstream in(file);
    // The whole file is kept in memory, since the repair at the end of the row writes it back for
    // the rows that follow.
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    in.close();
    ASSERT_FALSE(good.empty());
    // Level 1 loads while its file is still good. Three rows re-enter that same level, so they
    // pass only if the button reads the file again.
    ASSERT_TRUE(Enter(1, c.type));
    Tick(30);
    UserData& u = UserDataMgr::UserData();
    // `Enter` has already spent energy; a fixed 5 makes the later checks plain: 5 after the
    // refusal, 4 after the real entry.
    u.Phy = 5;
    WindowBase* window = c.open(screens());
    Tick(10);
    ASSERT_TRUE(Active(window));

    // The JSON stops inside the ball list. The unnamed stream closes at the end of the statement,
    // so the broken text is on disk before the press.
    std::ofstream(file, std::ios::trunc) << "{\"ID\": " << c.next << ", \"BallList\": [";
    // Counted after `Enter`, whose own load is therefore included; only growth beyond this number
    // means that the button loaded a level.
    size_t loads = Count(GameEvent::LoadCheckpointComplete);
    {
      testing_support::LogCapture log;
      c.press(screens());
      Tick(40);
      EXPECT_TRUE(log.Has({"level " + std::to_string(c.next), "no energy is spent"}));
    }
    EXPECT_EQ(u.Phy, 5);
    EXPECT_EQ(Count(GameEvent::LoadCheckpointComplete), loads);
    EXPECT_TRUE(Active(window)) << "the player can still choose another way";
    EXPECT_EQ(Toasts(message), 1);
    Tick(120);  // the toast goes

    // Mended, the same button enters the level for one energy and closes the window.
    std::ofstream(file, std::ios::trunc) << good;
    c.press(screens());
    ASSERT_TRUE(TickUntil([&] { return Count(GameEvent::LoadCheckpointComplete) > loads; }, 120));
    Tick(40);
    EXPECT_EQ(GameMgr::Checkpoint().ID, c.next);
    EXPECT_EQ(u.Phy, 4);
    EXPECT_FALSE(Active(window));
  }
}
