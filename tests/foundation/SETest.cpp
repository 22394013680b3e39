/*
 * Checks that SE values, their names and their numbers agree, using SEName, ParseSE and AllSE. It
 * also rebuilds the names that callers put together from speed, power or combo count, and checks
 * that each one parses, since a name that does not would give no value.
 */
#include "foundation/SE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

TEST(SETest, NamesRoundTripAndValuesAreAsStored) {
  struct Case {
    SE se;
    const char* name;
    int value;
  };
  // The numbers have gaps between groups, so they are pinned here rather than derived from
  // position.
  const Case cases[] = {{SE::none, "none", 0},           {SE::click_button, "click_button", 1},
                        {SE::hero_lose, "hero_lose", 10}, {SE::bluecoin, "bluecoin", 20},
                        {SE::get_star, "get_star", 25},   {SE::combo_1, "combo_1", 40},
                        {SE::combo_6, "combo_6", 45},     {SE::collide_08, "collide_08", 57},
                        {SE::hit_01, "hit_01", 60},       {SE::inpocket_07, "inpocket_07", 76}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SEName(c.se), c.name);
    EXPECT_EQ(static_cast<int>(c.se), c.value);
    EXPECT_EQ(ParseSE(c.name), c.se);
  }
  // Walks the whole list, so a member with a missing or duplicated name fails. The count below
  // must change whenever a member is added.
  for (SE se : AllSE()) EXPECT_EQ(ParseSE(SEName(se)), se) << SEName(se);
  EXPECT_EQ(AllSE().size(), 46u);
}

TEST(SETest, ValuesWithoutAMemberAreNamedByNumberAndOtherTextDoesNotParse) {
  // 11 lies in the gap after hero_lose. Its digits serve as a name only one way: "11" does not
  // parse back.
  EXPECT_EQ(SEName(static_cast<SE>(11)), "11");
  EXPECT_EQ(SEName(static_cast<SE>(-3)), "-3");
  for (const char* text : {"", "Click_button", "click_button ", "collide_1", "collide_09",
                           "combo_0", "combo_7", "hit_00", "inpocket_08", "11"})
    EXPECT_EQ(ParseSE(text), std::nullopt) << text;
}

TEST(SETest, NamesBuiltByTheCallersRulesAllParse) {
  // Ball contacts: by the larger squared speed s.
  auto collide = [](double s) {
    // The cap keeps the digit between 1 and 8. For s = 49.9 the floor is 0, giving 9 - 1 = 8; for
    // 350 it is 7, giving 9 - 8 = 1.
    return ParseSE("collide_0" + std::to_string(9 - std::min(int(std::floor(s / 50)) + 1, 8)));
  };
  const std::pair<double, SE> edges[] = {{0, SE::collide_08},     {49.9, SE::collide_08},
                                         {50, SE::collide_07},    {349.9, SE::collide_02},
                                         {350, SE::collide_01},   {10'000, SE::collide_01}};
  for (const auto& [s, se] : edges) EXPECT_EQ(collide(s), se) << s;
  for (double s = 0; s < 600; s += 7.5) {
    ASSERT_TRUE(collide(s)) << s;
    EXPECT_TRUE(IsCollideSE(*collide(s)));
  }
  // Pocket drops: by squared speed; cue strikes: by power in eighths; combos capped at 6.
  for (double s = 0; s < 600; s += 7.5)
    EXPECT_TRUE(ParseSE("inpocket_0" + std::to_string(std::min(int(s / 50) + 1, 7)))) << s;
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(static_cast<int>(*ParseSE("hit_0" + std::to_string(n))), 59 + n);
  // Combos 7 to 11 all reuse combo_6.
  for (int combo = 1; combo < 12; ++combo)
    EXPECT_TRUE(ParseSE("combo_" + std::to_string(std::min(combo, 6)))) << combo;
  EXPECT_FALSE(IsCollideSE(SE::hit_01));
  EXPECT_FALSE(IsCollideSE(SE::inpocket_01));
}
