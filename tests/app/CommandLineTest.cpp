// The program's option parser. The app folder is the program itself, not a library, so the
// parser's source is compiled into this test.
#include <gtest/gtest.h>

#include "app/CommandLine.cpp"

namespace {

struct GoodCase {
  std::vector<std::string> args;
  void (*check)(const AppOptions&);
};

}  // namespace

TEST(CommandLineTest, GoodArgumentLists) {
  const std::vector<GoodCase> cases = {
      {{},
       [](const AppOptions& o) {
         EXPECT_FALSE(o.headless || o.help || o.version);
         EXPECT_TRUE(o.dataDir.empty() && o.screenshot.empty() && o.showcase.empty());
         EXPECT_FALSE(o.seed || o.frames);
         EXPECT_EQ(o.afterFrames, 1);
       }},
      {{"--help"}, [](const AppOptions& o) { EXPECT_TRUE(o.help); }},
      {{"-h"}, [](const AppOptions& o) { EXPECT_TRUE(o.help); }},
      {{"--version"}, [](const AppOptions& o) { EXPECT_TRUE(o.version); }},
      {{"--headless", "--data-dir", "/tmp/vc data", "--seed", "42"},
       [](const AppOptions& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.dataDir, "/tmp/vc data");
         EXPECT_EQ(o.seed, 42u);
       }},
      {{"--seed=18446744073709551615"},
       [](const AppOptions& o) { EXPECT_EQ(o.seed, 18446744073709551615ull); }},
      {{"--seed", "0"}, [](const AppOptions& o) { EXPECT_EQ(o.seed, 0u); }},
      {{"--screenshot", "shot.png", "--after-frames", "10", "--headless"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.screenshot, "shot.png");
         EXPECT_EQ(o.afterFrames, 10);
       }},
      {{"--after-frames", "0", "--screenshot=a.png"},
       [](const AppOptions& o) { EXPECT_EQ(o.afterFrames, 0); }},
      {{"--frames", "300"}, [](const AppOptions& o) { EXPECT_EQ(o.frames, 300); }},
      {{"--showcase", "out/demo"}, [](const AppOptions& o) { EXPECT_EQ(o.showcase, "out/demo"); }},
      {{"--size", "960x1280"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.width, 960);
         EXPECT_EQ(o.height, 1280);
       }},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParseResult r = CommandLine::Parse(c.args);
    ASSERT_TRUE(r.ok()) << r.error;
    c.check(r.options);
  }
}

TEST(CommandLineTest, BadArgumentListsGiveAClearMessage) {
  struct BadCase {
    std::vector<std::string> args;
    std::string mentions;  // the message names the culprit
  };
  const std::vector<BadCase> cases = {
      {{"--bogus"}, "--bogus"},
      {{"play"}, "play"},
      {{"--seed"}, "--seed"},
      {{"--seed", "abc"}, "abc"},
      {{"--seed", "-1"}, "-1"},
      {{"--seed", "12x"}, "12x"},
      {{"--seed", "18446744073709551616"}, "18446744073709551616"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "+5"}, "+5"},
      {{"--frames", "1e3"}, "1e3"},
      {{"--after-frames", "-3", "--screenshot", "a.png"}, "-3"},
      {{"--after-frames", "5"}, "--screenshot"},
      {{"--screenshot"}, "--screenshot"},
      {{"--screenshot="}, "--screenshot"},
      {{"--data-dir"}, "--data-dir"},
      {{"--showcase"}, "--showcase"},
      {{"--size", "720"}, "720"},
      {{"--size", "10x10"}, "10x10"},
      {{"--headless=yes"}, "--headless"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParseResult r = CommandLine::Parse(c.args);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST(CommandLineTest, UsageListsEveryOption) {
  std::string u = CommandLine::Usage();
  for (const char* opt :
       {"--help", "--version", "--headless", "--data-dir", "--seed", "--screenshot",
        "--after-frames", "--frames", "--showcase", "--size", "VELVETCUE_DATA_DIR"})
    EXPECT_NE(u.find(opt), std::string::npos) << opt;
}
