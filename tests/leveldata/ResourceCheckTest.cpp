/*
 * Runs ResourceCheck against small folders with known faults and then against the default
 * resources. Each check call appends to the checker's problems or notes, and the tests search
 * those lists for text and compare their sizes. Results pile up across calls on one checker, so a
 * test clears the list or takes a new checker when it needs a fresh start.
 */
#include "leveldata/ResourceCheck.h"

#include <fstream>
#include <gtest/gtest.h>

#include "leveldata/LocalDataMgr.h"
#include "platform/store/ResourceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// The id and kind are given apart from the file name, which lets a test build a file whose content
// contradicts its name.
std::string LevelText(int id, int kind) {
  return "{\"ID\": " + std::to_string(id) + ", \"CheckpointType\": " + std::to_string(kind) +
         ", \"TableLayout\": 1, \"BallList\": [{\"Type\": 0}]}";
}

bool Has(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  for (const auto& l : lines)
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  return false;
}

/// A resource folder with a few level files.
class ResourceCheckFiles : public ::testing::Test {
 protected:
  // Checkpoint holds numbers 1 and 3 plus a misnamed file, leaving a gap at 2. The CondPoint file
  // is numbered 1 but says ID 2, and the guide level starts at 0, which is accepted.
  void SetUp() override {
    Write("Json/Checkpoint/Checkpoint_1.json", LevelText(1, 0));
    Write("Json/Checkpoint/Checkpoint_3.txt", LevelText(3, 0));
    Write("Json/Checkpoint/level.json", LevelText(2, 0));
    Write("Json/CondPoint/Checkpoint_1.json", LevelText(2, 1));
    Write("Json/GuideCheckpoint/Checkpoint_0.json", LevelText(0, 2));
    plat::ResourceStore::SetRoot(dir.path);
  }
  void TearDown() override { plat::ResourceStore::SetRoot({}); }
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir.path / rel).parent_path());
    std::ofstream(dir.path / rel) << text;
  }
  TempDir dir;
  ResourceCheck check;
};

}  // namespace

TEST_F(ResourceCheckFiles, LevelFoldersAreNumberedWithoutGaps) {
  check.CheckLevelFolder(CheckpointType::Normal);
  check.CheckLevelFolder(CheckpointType::Hero);
  check.CheckLevelFolder(CheckpointType::Guide);
  EXPECT_TRUE(Has(check.problems, "Json/Checkpoint/level\"", "not Checkpoint_<number>"));
  // Three text files are counted, so the game asks for levels 1, 2 and 3.
  EXPECT_TRUE(Has(check.problems, "folder \"Json/Checkpoint\"", "no level 2"));
  EXPECT_TRUE(Has(check.problems, "Json/CondPoint/Checkpoint_1", "ID: 2 does not match"));
  EXPECT_EQ(check.problems.size(), 3u) << ::testing::PrintToString(check.problems);
  // Matches the four files named with a number; level.json would make it five.
  EXPECT_EQ(check.filesChecked, 4);
}

TEST_F(ResourceCheckFiles, OneLevelByPathOrResourceName) {
  check.CheckLevel((dir.path / "Json/CondPoint/Checkpoint_1.json").string());
  EXPECT_TRUE(Has(check.problems, "Checkpoint_1.json", "ID: 2 does not match the file's number 1"));
  check.problems.clear();
  // A resource name has no extension, and this one finds a .txt file.
  check.CheckLevel("Json/Checkpoint/Checkpoint_3");
  EXPECT_TRUE(check.problems.empty()) << ::testing::PrintToString(check.problems);
  check.CheckLevel("Json/Checkpoint/Checkpoint_8");
  EXPECT_TRUE(Has(check.problems, "Checkpoint_8", "no such file or resource"));
}

// The new file also fills the gap at level 2. Balls 1 and 2 share Z 5 and lie 0.5 apart in X,
// which is too close; the pair is reported under the lower index.
TEST_F(ResourceCheckFiles, BallsOffTheClothAndOverlapsAreProblems) {
  Write("Json/Checkpoint/Checkpoint_2.json",
        R"({"ID": 2, "CheckpointType": 0, "TableLayout": 1, "BallList": [
             {"Type": 0, "X": 0, "Z": -30}, {"Type": 1, "Color": 1, "X": 1, "Z": 5},
             {"Type": 1, "Color": 2, "X": 1.5, "Z": 5}]})");
  check.CheckLevelFolder(CheckpointType::Normal);
  EXPECT_TRUE(Has(check.problems, "Checkpoint_2\": BallList[0]", "off the cloth"));
  EXPECT_TRUE(Has(check.problems, "Checkpoint_2\": BallList[1]", "overlaps BallList[2]"));
}

TEST_F(ResourceCheckFiles, MapsListingLevelsWithoutFilesGiveANote) {
  Write("Json/NormalMapConfig.json", R"([{"MapID": 1, "CheckpointList": [1, 2, 3, 4, 5]}])");
  {
    // Most configuration files are absent from this folder, and the capture keeps the resulting
    // log lines out of the test output.
    LogCapture quiet;
    check.CheckConfiguration();
  }
  check.CheckMapsAgainstLevels();
  ASSERT_EQ(check.notes.size(), 1u) << ::testing::PrintToString(check.notes);
  // The maps list five levels and the folder has three text files, so 5 - 3 = 2 are missing,
  // beginning with level 4. The gap at level 2 is not part of this note.
  EXPECT_TRUE(Has(check.notes, "Json/Checkpoint", "2 level(s) without a file (from level 4"));
  EXPECT_TRUE(Has(check.problems, "Json/ClubsConfig", "file not found"));
}

TEST(ResourceCheck, FontMustDrawEveryCharacter) {
  ResourceCheck check;
  std::vector<LanguageConfig> texts = {
      {7, "把每一颗球都打进袋", "Pocket!", "Encaçape todas as bolas, avô!"},
      {8, "\xF0\x9F\x8E\xB1", "cue \xF0\x9F\x8E\xB1", "ok"},  // a pool-ball emoji, twice
      {9, "ok", "bad \xFF byte", "ok"},
  };
  // The emoji occurs in two languages of text 8 but gives one problem, named after its first use.
  // The byte FF cannot occur in UTF-8, so text 9 gives the second. A total of two also means the
  // font draws the Chinese and accented letters.
  check.CheckFont(VC_FONT_PATH, texts);
  EXPECT_TRUE(Has(check.problems, "no glyph for U+1F3B1", "used by text 8 (Chinese)"));
  EXPECT_TRUE(Has(check.problems, "text 9: English", "not valid UTF-8"));
  EXPECT_EQ(check.problems.size(), 2u) << ::testing::PrintToString(check.problems);

  ResourceCheck noFont;
  noFont.CheckFont("/nonexistent/font.ttc", texts);
  EXPECT_TRUE(Has(noFont.problems, "font \"/nonexistent/font.ttc\"", "cannot be opened"));
}

TEST(ResourceCheck, ShippedResourcesPass) {
  LogCapture quiet;
  plat::ResourceStore::SetRoot({});
  ResourceCheck check;
  check.CheckAll();
  EXPECT_TRUE(check.problems.empty()) << ::testing::PrintToString(check.problems);
}
