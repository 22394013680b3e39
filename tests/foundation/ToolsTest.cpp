/*
 * Tests the free-standing helpers in Tools: packing text, shuffling lists, intersecting lines,
 * finding a free spot, reading time and formatting numbers. Packed text is bzip2 data inside
 * Base64, and the two layers fail differently: text that is not Base64 gives an empty string,
 * while damaged bzip2 data throws. Random input comes from plat::Random with fixed seeds, so a
 * failure repeats on the next run. Helpers that depend on the time or the log are observed through
 * FakeClock and LogCapture.
 */
#include "foundation/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using plat::Vec3;
using testing_support::LogCapture;

// ---- Packed text ----

std::string LongText() {
  // More than one 900 000-byte bzip2 block, with some structure so it compresses.
  std::string s;
  // The fixed seed yields the same text on each call, so different tests pack identical input.
  plat::Random r(42);
  while (s.size() < 2'000'000) s += "Round " + std::to_string(r.Range(0, 100000)) + ";";
  return s;
}

struct PackedCase {
  const char* name;
  std::string text;
};

// Shared by the round trip and the comparison with the command-line tools. The binary case passes
// its length, five raw bytes plus six characters, because it starts with a zero byte and a plain
// literal would end there.
std::vector<PackedCase> PackedCases() {
  return {
      {"empty", ""},
      {"one byte", "a"},
      {"two bytes", "ab"},
      {"three bytes", "abc"},
      {"utf8", "进球了！ Parabéns, você ganhou ação e coração. 一杆清台"},
      {"binary", std::string("\0\x01\xff\xfe\x80 bytes", 11)},
      {"long", LongText()},
  };
}

TEST(ToolsPackedTest, RoundTripsEveryText) {
  for (const auto& c : PackedCases()) {
    std::string packed = Tools::Compress(c.text);
    // Finding no foreign character also proves that Compress adds no line breaks.
    EXPECT_EQ(packed.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos)
        << c.name;
    EXPECT_EQ(packed.size() % 4, 0u) << c.name;
    EXPECT_EQ(Tools::Decompress(packed), c.text) << c.name;
    // Line-wrapped Base64 (as some tools write it) reads the same.
    std::string wrapped;
    // Cuts lines of 76 characters and ends each with CR LF, the last one included, so the reader
    // has to skip breaks in the middle and at the end.
    for (size_t i = 0; i < packed.size(); i += 76) wrapped += packed.substr(i, 76) + "\r\n";
    EXPECT_EQ(Tools::Decompress(wrapped), c.text) << c.name;
  }
}

// The packed form must stay readable by the standard tools and vice versa.
TEST(ToolsPackedTest, IsByteEqualToTheBzip2AndBase64Tools) {
  // The shell returns non-zero if either tool is absent, and the test is then skipped rather than
  // failed.
  if (std::system("command -v bzip2 >/dev/null 2>&1 && command -v base64 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "bzip2 or base64 not installed";
  testing_support::TempDir dir;
  for (const auto& c : PackedCases()) {
    auto file = dir.path / "input";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // bzip2 opens it.
    std::ofstream(file, std::ios::binary) << c.text;
    // The options matter for byte equality: -9 selects 900 000-byte blocks, and -w0 turns off the
    // line wrapping of base64.
    std::string cmd = "bzip2 -9c < '" + file.string() + "' | base64 -w0";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string expected;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) expected.append(buf, n);
    // Waits for the pipeline to end. The shell reports the status of its last command, here
    // base64.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(Tools::Compress(c.text), expected) << c.name;
  }
}

TEST(ToolsPackedTest, TextThatIsNotBase64GivesEmptyText) {
  // Apart from the first two, the entries have a length that is a multiple of four, so their
  // characters or padding alone must cause the refusal.
  const std::vector<std::string> notBase64 = {
      "not base64!",  // foreign characters
      "QlpoOTF",      // length not a multiple of four
      "Q=poOTFB",     // padding in the middle
      "QlpoO===",     // three padding characters
      "Qlpo\xe4\xbd\xa0\xe5",
  };
  for (const auto& text : notBase64) EXPECT_EQ(Tools::Decompress(text), "") << text;
}

TEST(ToolsPackedTest, DamagedBzip2DataThrows) {
  std::string packed =
      Tools::Compress("{\"Gold\":12345,\"Name\":\"player\"}" + LongText().substr(0, 5000));
  // Halves the text, then rounds down to a multiple of four: 1003 gives 501, then 500. It remains
  // well-formed Base64, so the error comes from bzip2 and not from the Base64 check.
  std::string truncated = packed.substr(0, packed.size() / 2 / 4 * 4);
  std::string flipped = packed;
  char& mid = flipped[flipped.size() / 2];
  // Always changes the character, yet stays within the Base64 alphabet. As mid refers into
  // flipped, this must happen before the list below copies the string.
  mid = mid == 'A' ? 'B' : 'A';
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"truncated", truncated},
      {"header only", packed.substr(0, 8)},
      {"flipped byte", flipped},
      {"not bzip2", "aGVsbG8gd29ybGQ="},  // "hello world"
  };
  for (const auto& [name, text] : damaged)
    EXPECT_THROW(Tools::Decompress(text), std::runtime_error) << name;
}

TEST(ToolsPackedTest, UnpackingStopsAtTheSizeLimit) {
  // A few hundred packed characters can stand for a gigabyte of zeros; the reader must stop
  // at its limit instead of allocating the lot.
  const size_t limit = 1 << 20;
  const std::string atLimit(limit, '0');
  // The limit is inclusive: exactly 1 048 576 bytes unpack, and one more byte throws.
  EXPECT_EQ(Tools::Decompress(Tools::Compress(atLimit), limit).size(), limit);
  EXPECT_THROW(Tools::Decompress(Tools::Compress(atLimit + "0"), limit), std::runtime_error);

  // One byte over the built-in limit, which applies when no limit is passed.
  std::string bomb = Tools::Compress(std::string(Tools::MaxUnpackedBytes + 1, '\0'));
  EXPECT_LT(bomb.size(), 60'000u);
  // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must
  // mention the limit, not just report damaged data.
  try {
    Tools::Decompress(bomb);
    ADD_FAILURE() << "a text above the limit was unpacked";
  } catch (const std::runtime_error& ex) {
    EXPECT_NE(std::string(ex.what()).find("limit"), std::string::npos) << ex.what();
  }
  // ToObject turns the same exception into an empty result, so its callers need no try block.
  EXPECT_FALSE(Tools::ToObject<std::vector<int>>(bomb, true));
}

// ---- Shuffling ----

TEST(ToolsRandomListTest, KeepsTheElementsAndEndsWithTheLast) {
  const std::vector<std::string> input = {"a", "b", "c", "d", "e"};
  // Collects the distinct orders over 200 seeds. Only the first four elements move, so at most 24
  // can occur.
  std::set<std::vector<std::string>> orders;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    plat::Random random(seed);
    auto out = Tools::RandomList(input, random);
    ASSERT_EQ(out.size(), input.size());
    EXPECT_EQ(out.back(), "e") << "seed " << seed;
    EXPECT_TRUE(std::is_permutation(out.begin(), out.end(), input.begin()));
    orders.insert(out);
  }
  EXPECT_EQ(input, (std::vector<std::string>{"a", "b", "c", "d", "e"}));  // input unchanged
  EXPECT_GT(orders.size(), 12u);  // the first four are really shuffled (4! = 24 orders)
}

TEST(ToolsRandomListTest, SmallLists) {
  plat::Random random(1);
  EXPECT_TRUE(Tools::RandomList(std::vector<int>{}, random).empty());
  EXPECT_EQ(Tools::RandomList(std::vector<int>{7}, random), std::vector<int>{7});
  for (uint64_t seed = 0; seed < 20; ++seed) {
    plat::Random r(seed);
    // With the last element fixed, the first has nowhere to go, so a list of two never changes.
    EXPECT_EQ(Tools::RandomList(std::vector<int>{1, 2}, r), (std::vector<int>{1, 2}));
  }
}

TEST(ToolsRandomListTest, SameSeedGivesSameOrder) {
  std::vector<int> input = {1, 2, 3, 4, 5, 6, 7, 8};
  // Two generators with the same seed are needed, since one generator would have advanced by the
  // second call.
  plat::Random r1(99), r2(99);
  EXPECT_EQ(Tools::RandomList(input, r1), Tools::RandomList(input, r2));
}

// ---- Line intersection ----

TEST(ToolsLineLineIntersectionTest, Cases) {
  struct Case {
    const char* name;
    // Each line is a point and a direction, which need not have unit length.
    Vec3 p1, v1, p2, v2;
    bool hit;
    Vec3 point;
  };
  // The lines extend both ways, so a hit behind the start counts. In the oblique case both lines
  // reach (2, 0, 2) after two steps: (0, 0, 0) + 2·(1, 0, 1) and (4, 0, 0) + 2·(-1, 0, 1).
  const std::vector<Case> cases = {
      {"perpendicular", {0, 0, 0}, {1, 0, 0}, {2, 0, -3}, {0, 0, 1}, true, {2, 0, 0}},
      {"oblique", {0, 0, 0}, {1, 0, 1}, {4, 0, 0}, {-1, 0, 1}, true, {2, 0, 2}},
      {"behind the start", {0, 0, 0}, {1, 0, 0}, {-5, 0, 4}, {0, 0, -1}, true, {-5, 0, 0}},
      {"skew", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, false, {}},
      {"parallel unit", {0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {1, 0, 0}, false, {}},
      {"parallel, not unit", {0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {3, 0, 0}, false, {}},
      {"opposite", {0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {-1, 0, 0}, false, {}},
      {"same line, opposite", {0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, -1}, false, {}},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {1, 0, 0}, false, {}},
  };
  for (const auto& c : cases) {
    // Starts with a value that no case expects, so a miss must overwrite it with the default point
    // instead of leaving it untouched.
    Vec3 out{9, 9, 9};
    EXPECT_EQ(Tools::LineLineIntersection(out, c.p1, c.v1, c.p2, c.v2), c.hit) << c.name;
    // Parallel lines and zero directions invite a division by zero; infinity or NaN must not reach
    // the caller.
    EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z)) << c.name;
    EXPECT_NEAR(out.x, c.point.x, 1e-5) << c.name;
    EXPECT_NEAR(out.y, c.point.y, 1e-5) << c.name;
    EXPECT_NEAR(out.z, c.point.z, 1e-5) << c.name;
  }
}

// ---- Free spot next to a ball ----

const plat::Rect kTable{-10, 5, 20, 10};  // x in [-10, 10], z in [-5, 5]

TEST(ToolsVacancyTest, FreeSpotIsReturnedAsIs) {
  plat::Random random(3);
  int asked = 0;
  Vec3 p{1.25, 0.5, -2};
  // The comma operator counts the call and then answers false, meaning the spot is free. One
  // question must be enough.
  Vec3 got = Tools::GetBallNearbyVacancy(p, [&](const Vec3&) { return ++asked, false; }, kTable,
                                         random);
  EXPECT_EQ(got, p);
  EXPECT_EQ(asked, 1);
}

TEST(ToolsVacancyTest, TakenSpotMovesToAFreeOneInsideTheGrownTable) {
  // A ball sits at the table's corner; every spot within one ball width of it is taken.
  const Vec3 other{10, 0, 5};
  for (uint64_t seed = 0; seed < 30; ++seed) {
    plat::Random random(seed);
    std::vector<Vec3> probed;
    auto taken = [&](const Vec3& s) {
      // Records each spot that is asked about, so the checks below cover the whole walk and not
      // only its end.
      probed.push_back(s);
      return Vec3::Distance(s, other) < 1.0;
    };
    Vec3 got = Tools::GetBallNearbyVacancy(other, taken, kTable, random);
    EXPECT_GE(Vec3::Distance(got, other), 1.0);
    for (const auto& s : probed) {
      EXPECT_EQ(s.y, 0);  // height never changes
      // The allowed area is the table grown by one unit on each side: 10 + 1 in x and 5 + 1 in z.
      EXPECT_TRUE(s.x >= -11 && s.x <= 11 && s.z >= -6 && s.z <= 6) << s.x << "," << s.z;
    }
    // Each move is at most half a unit per axis.
    for (size_t i = 1; i < probed.size(); ++i) {
      // Compares each spot with the one before it, as the search walks on from its last candidate.
      // The small allowance absorbs rounding in the subtraction.
      EXPECT_LE(std::abs(probed[i].x - probed[i - 1].x), 0.5 + 1e-12);
      EXPECT_LE(std::abs(probed[i].z - probed[i - 1].z), 0.5 + 1e-12);
    }
  }
}

TEST(ToolsVacancyTest, GivesUpAfterTheTryBoundWithALogLine) {
  LogCapture log;
  plat::Random random(5);
  int asked = 0;
  // The answer is always taken, so only the try bound, set to 50 here, can end the search.
  Vec3 got = Tools::GetBallNearbyVacancy({0, 0, 0}, [&](const Vec3&) { return ++asked, true; },
                                         kTable, random, 50);
  EXPECT_EQ(asked, 51);  // the start spot and 50 candidates
  EXPECT_TRUE(log.Has({"GetBallNearbyVacancy", "50"}));
  // Even after giving up, the result is a spot within the grown table.
  EXPECT_TRUE(got.x >= -11 && got.x <= 11 && got.z >= -6 && got.z <= 6);
}

// ---- Time ----

TEST(ToolsTimeTest, GetNowTmeReadsTheClock) {
  auto t = *plat::DateTime::FromParts(2024, 2, 29, 23, 59, 58);
  // The clock is not passed to GetNowTme; creating it is enough to replace the time that function
  // reads.
  plat::FakeClock clock(t);
  EXPECT_EQ(Tools::GetNowTme(), t);
  clock.Advance(3);
  // Three seconds after 23:59:58 on a leap day cross into March.
  EXPECT_EQ(Tools::GetNowTme(), *plat::DateTime::FromParts(2024, 3, 1, 0, 0, 1));
}

TEST(ToolsTimeTest, GetTimeDifferSecondIsSymmetricAndTruncated) {
  auto base = *plat::DateTime::FromParts(2023, 6, 1, 12, 0, 0);
  struct Case {
    double seconds;
    int64_t expected;
  };
  // Fractions are cut off, not rounded. Above 2^24 neighbouring floats are 2 apart, so 16'777'217
  // becomes 16'777'216.
  const std::vector<Case> cases = {
      {0, 0},
      {0.9, 0},
      {1.9, 1},
      {300, 300},
      {86'400 * 3 + 0.5, 259'200},
      {16'777'217, 16'777'216},  // above 2^24 the single-precision step shows
  };
  for (const auto& c : cases) {
    auto later = base.AddSeconds(c.seconds);
    EXPECT_EQ(Tools::GetTimeDifferSecond(base, later), c.expected) << c.seconds;
    EXPECT_EQ(Tools::GetTimeDifferSecond(later, base), c.expected) << c.seconds;
  }
  // The whole calendar range neither overflows nor goes negative.
  int64_t span = Tools::GetTimeDifferSecond(plat::DateTime::MinValue(), plat::DateTime::MaxValue());
  // The tolerance is about 31 554 seconds. Floats near this value are 32 768 apart, so rounding to
  // the nearest one can be off by up to 16 384.
  EXPECT_NEAR(static_cast<double>(span), 315'537'897'600.0, 315'537'897'600.0 * 1e-7);
}

// ---- Small helpers ----

TEST(ToolsFloatEqualsTest, Cases) {
  struct Case {
    float a, b;
    bool equal;
  };
  // The tolerance is exclusive: a difference of 0.00009 counts as equal, but 0.0001 itself does
  // not.
  const std::vector<Case> cases = {
      {0, 0, true},          {0, 0.00009f, true},  {0, 0.0001f, false},
      {0.00009f, 0, true},   {1, 1.00005f, true},  {-1, -1.0002f, false},
      {5, -5, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Tools::FloatEquals(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(ToolsConvertGoldTest, Cases) {
  // The unit follows from the count before rounding, so 999'999 stays in thousands and shows as
  // 1000.0K. Counts below 100'000, negative ones included, are printed in full. 100.25 is exact in
  // binary, and printf would usually round that tie to the even 100.2, so the half needs explicit
  // rounding up.
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {-5, "-5"},
      {0, "0"},
      {12345, "12345"},
      {99'999, "99999"},
      {100'000, "100.0K"},
      {123'456, "123.5K"},
      {100'250, "100.3K"},  // an exact half rounds up
      {999'999, "1000.0K"},
      {1'000'000, "1.0M"},
      {2'345'678, "2.3M"},
      {999'999'999, "1000.0M"},
      {1'000'000'000, "1.0G"},
      {1'500'000'000, "1.5G"},
      {-9'000'000'000, "-9000000000"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(Tools::Convert_Gold(count), text) << count;
}

}  // namespace
