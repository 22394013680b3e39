/*
 * Checks each BGM value's name, number and parse against one table, so renaming or renumbering an
 * entry fails here.
 */
#include "foundation/BGM.h"

#include <gtest/gtest.h>

TEST(BGMTest, NamesRoundTripAndOtherTextDoesNotParse) {
  struct Case {
    BGM bgm;
    const char* name;
    int value;
  };
  const Case cases[] = {{BGM::none, "none", 0},
                        {BGM::bgm_lobby, "bgm_lobby", 1},
                        {BGM::bgm_ingame, "bgm_ingame", 2},
                        {BGM::bgm_video, "bgm_video", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BGMName(c.bgm), c.name);
    EXPECT_EQ(static_cast<int>(c.bgm), c.value);
    EXPECT_EQ(ParseBGM(c.name), c.bgm);
  }
  EXPECT_EQ(AllBGM().size(), 4u);
  // A value outside the enum is named by its digits.
  EXPECT_EQ(BGMName(static_cast<BGM>(7)), "7");
  // Parsing needs the whole name in exact case, and digits such as "1" are refused.
  for (const char* text : {"", "lobby", "BGM_lobby", "bgm_lobby2", "1"})
    EXPECT_EQ(ParseBGM(text), std::nullopt) << text;
}
