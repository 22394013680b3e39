#include <gtest/gtest.h>

#include "platform/render/TiledLine.h"

using plat::Color;
using plat::TiledLine;
using plat::Vec2;
using plat::Vertex;

namespace {

// Quads as (u at start, u at end, start x/y, end x/y), from the vertex triples.
struct Quad {
  double u0, u1;
  Vec2 a, b;  // centre-line start and end
};

std::vector<Quad> Quads(const std::vector<Vertex>& v) {
  std::vector<Quad> out;
  for (size_t i = 0; i + 5 < v.size(); i += 6) {
    // Layout per quad: v0 (start, +side), v1 (end, +side), v2 (end, −side), v0, v2, v3.
    Vec2 a = (v[i].pos + v[i + 5].pos) * 0.5, b = (v[i + 1].pos + v[i + 2].pos) * 0.5;
    out.push_back({v[i].uv.x, v[i + 1].uv.x, a, b});
  }
  return out;
}

}  // namespace

TEST(TiledLineTest, UvsStayInsideTheTextureAndTheLastQuadIsCut) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    double tile;
    size_t quads;
    double lastU1;  // how much of the last repeat is used
  };
  const std::vector<Case> cases = {
      {"exact repeats", {{0, 0}, {30, 0}}, 10, 3, 1.0},
      {"cut last", {{0, 0}, {25, 0}}, 10, 3, 0.5},
      {"shorter than one", {{0, 0}, {0, 4}}, 10, 1, 0.4},
      {"corner keeps the phase", {{0, 0}, {15, 0}, {15, 12}}, 10, 4, 0.7},
      {"diagonal", {{0, 0}, {30, 40}}, 12, 5, 50.0 / 12 - 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = TiledLine::Build(c.points, {}, 4, c.tile);
    for (const auto& vx : v) {
      EXPECT_GE(vx.uv.x, 0.0);
      EXPECT_LE(vx.uv.x, 1.0);
      EXPECT_TRUE(vx.uv.y == 0.0 || vx.uv.y == 1.0);
    }
    auto q = Quads(v);
    ASSERT_EQ(q.size(), c.quads);
    EXPECT_NEAR(q.back().u1, c.lastU1, 1e-9);
    // Each quad's u span matches its length in repeats: the texture is never stretched.
    for (const auto& quad : q)
      EXPECT_NEAR((quad.b - quad.a).Length() / c.tile, quad.u1 - quad.u0, 1e-9);
  }
}

TEST(TiledLineTest, CornerContinuesTheRepeatWhereTheLastSegmentStopped) {
  auto q = Quads(TiledLine::Build({{0, 0}, {15, 0}, {15, 12}}, {}, 2, 10));
  ASSERT_EQ(q.size(), 4u);
  // First segment: a full repeat and half of the next; the second segment finishes that half.
  EXPECT_NEAR(q[1].u0, 0.0, 1e-9);
  EXPECT_NEAR(q[1].u1, 0.5, 1e-9);
  EXPECT_NEAR(q[2].u0, 0.5, 1e-9);
  EXPECT_NEAR(q[2].u1, 1.0, 1e-9);
  EXPECT_NEAR(q[2].b.y, 5.0, 1e-9);
}

TEST(TiledLineTest, WidthIsAcrossTheLine) {
  auto v = TiledLine::Build({{0, 0}, {0, 10}}, {}, 6, 0);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(std::abs(v[0].pos.x - v[5].pos.x), 6.0, 1e-9);
  EXPECT_NEAR(v[0].pos.y, v[5].pos.y, 1e-9);
}

TEST(TiledLineTest, ColoursInterpolateAlongTheLine) {
  Color a{1, 0, 0, 1}, b{0, 0, 1, 0};
  auto v = TiledLine::Build({{0, 0}, {40, 0}}, {a, b}, 2, 10);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.front().color, a);
  const Vertex& end = v[v.size() - 5];  // the last quad's end vertex
  EXPECT_NEAR(end.color.b, 1.0, 1e-6);
  EXPECT_NEAR(end.color.a, 0.0, 1e-6);
  // Quarter way along: a quarter of the way from a to b.
  EXPECT_NEAR(v[1].color.r, 0.75, 1e-6);
}

TEST(TiledLineTest, DegenerateInputGivesNoTriangles) {
  EXPECT_TRUE(TiledLine::Build({}, {}, 2, 10).empty());
  EXPECT_TRUE(TiledLine::Build({{3, 3}}, {}, 2, 10).empty());
  EXPECT_TRUE(TiledLine::Build({{3, 3}, {3, 3}}, {}, 2, 10).empty());
  // A repeated point in the middle is skipped, not turned into a zero-length quad.
  EXPECT_EQ(TiledLine::Build({{0, 0}, {5, 0}, {5, 0}, {10, 0}}, {}, 2, 10).size(), 12u);
}
