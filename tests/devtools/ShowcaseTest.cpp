// The showcase's live table: the game's table and physics, broken and racked again.
#include <gtest/gtest.h>

#include "devtools/Showcase.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/TextRenderer.h"
#include "tableplay/TableTemplate.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

}  // namespace

TEST(ShowcaseTest, TheLiveTableBreaksOnTheGamesTableAndRacksAgainOnceAllRests) {
  auto r = render_test::Headless(180, 320);
  ASSERT_TRUE(r);
  plat::TextRenderer text(*r);
  BallPainter painter;
  Showcase show(*r, text, painter, 3);

  const std::vector<ShowcaseBall> racked = show.LiveBalls();
  ASSERT_EQ(racked.size(), 16u);
  ASSERT_EQ(racked.front().number, 0);
  const plat::Vec3 cueStart = racked.front().pos;

  // The break spreads the rack; every ball still on the cloth stays within the cushions.
  const plat::Rect in = TableTemplate::TableInSize();
  bool spread = false, reracked = false;
  for (int f = 0; f < 60 * 120 && !reracked; ++f) {
    show.Step(kStep);
    std::vector<ShowcaseBall> now = show.LiveBalls();
    for (auto& b : now) {
      ASSERT_GE(b.pos.x, in.x - 0.31) << "ball " << b.number << " at frame " << f;
      ASSERT_LE(b.pos.x, in.x + in.width + 0.31) << "ball " << b.number << " at frame " << f;
      ASSERT_LE(b.pos.z, in.y + 0.31) << "ball " << b.number << " at frame " << f;
      ASSERT_GE(b.pos.z, in.y - in.height - 0.31) << "ball " << b.number << " at frame " << f;
    }
    if (f == 60) spread = now.front().pos.z > cueStart.z + 3;
    // A new rack puts every ball back, the cue ball on its spot.
    reracked = f > 60 && now.size() == 16u && now.front().pos == cueStart;
  }
  EXPECT_TRUE(spread) << "the cue ball was struck toward the rack";
  EXPECT_TRUE(reracked) << "a new rack once every ball rested";

  // A stalled frame does not replay seconds of play at once, and nothing breaks without time.
  show.Step(0);
  show.Step(-1);
  show.Step(30);
  EXPECT_EQ(show.LiveBalls().size(), 16u);
}
