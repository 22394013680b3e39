// The program's option parser.
#include <gtest/gtest.h>

#include <cctype>

#include "app/CommandLine.h"
#include "leveldata/CheckpointType.h"

namespace {

// One argument list the parser must refuse. The text in mentions may stand anywhere in the error,
// so a short one such as "x" is a weak check.
struct BadCase {
  std::vector<std::string> args;
  std::string mentions;  // the message names the culprit
};

// One argument list the parser must accept. The check is a plain function pointer, so the lambdas
// in the table cannot capture anything and have to read all they need from the options.
struct GoodCase {
  std::vector<std::string> args;
  void (*check)(const AppOptions&);
};

}  // namespace

// Each row is parsed on its own, so no option carries over from one row to the next. The rows
// cover the defaults, both ways of giving a value ("--seed 42" and "--seed=42") and values at the
// edge of their range.
TEST(CommandLineTest, GoodArgumentLists) {
  const std::vector<GoodCase> cases = {
      {{},
       [](const AppOptions& o) {
         EXPECT_FALSE(o.headless || o.help || o.version);
         EXPECT_TRUE(o.dataDir.empty() && o.screenshot.empty() && o.showcase.empty());
         EXPECT_FALSE(o.seed || o.frames);
         // Defaults to 1, not 0; a later row shows that 0 can still be asked for.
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
      // A headless run without --seed takes the fixed one, so its pictures repeat.
      {{"--headless"}, [](const AppOptions& o) { EXPECT_EQ(o.seed, AppOptions::kHeadlessSeed); }},
      {{"--headless", "--level", "3"},
       [](const AppOptions& o) { EXPECT_EQ(o.level.seed, AppOptions::kHeadlessSeed); }},
      {{"--screenshot", "shot.png", "--after-frames", "10", "--headless"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.screenshot, "shot.png");
         EXPECT_EQ(o.afterFrames, 10);
       }},
      {{"--after-frames", "0", "--screenshot=a.png"},
       [](const AppOptions& o) { EXPECT_EQ(o.afterFrames, 0); }},
      {{"--frames", "300"}, [](const AppOptions& o) { EXPECT_EQ(o.frames, 300); }},
      // The picture of the last frame.
      {{"--screenshot", "a.png", "--after-frames", "5", "--frames", "5"},
       [](const AppOptions& o) { EXPECT_EQ(o.frames, 5); }},
      {{"--showcase", "out/demo"}, [](const AppOptions& o) { EXPECT_EQ(o.showcase, "out/demo"); }},
      {{"--size", "960x1280"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.width, 960);
         EXPECT_EQ(o.height, 1280);
       }},
      {{}, [](const AppOptions& o) { EXPECT_EQ(o.renderer, plat::Renderer::Choice::Auto); }},
      {{"--renderer", "software"},
       [](const AppOptions& o) { EXPECT_EQ(o.renderer, plat::Renderer::Choice::Software); }},
      {{"--renderer=accelerated"},
       [](const AppOptions& o) { EXPECT_EQ(o.renderer, plat::Renderer::Choice::Accelerated); }},
      {{"--renderer", "auto"},
       [](const AppOptions& o) { EXPECT_EQ(o.renderer, plat::Renderer::Choice::Auto); }},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParseResult r = CommandLine::Parse(c.args);
    // Stops the whole test at the first refused row, because the check would otherwise judge the
    // options of a failed parse. The trace above names the row.
    ASSERT_TRUE(r.ok()) << r.error;
    c.check(r.options);
  }
}

// Covers missing values, text that is not a plain whole number, values out of range, unknown names
// and options given without the one they depend on. In that last kind the message has to name the
// missing partner: "--after-frames 5" alone must lead the user to "--screenshot".
TEST(CommandLineTest, BadArgumentListsGiveAClearMessage) {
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
      {{"--screenshot", "a.png", "--after-frames", "50", "--frames", "49"}, "--frames 49"},
      {{"--screenshot"}, "--screenshot"},
      {{"--screenshot="}, "--screenshot"},
      {{"--data-dir"}, "--data-dir"},
      {{"--showcase"}, "--showcase"},
      {{"--size", "720"}, "720"},
      {{"--size", "10x10"}, "10x10"},
      {{"--headless=yes"}, "--headless"},
      {{"--level", "1", "--language", "fr"}, "--language"},
      {{"--level", "1", "--layout", "up"}, "--layout"},
      {{"--level", "1", "--window", "bar"}, "--window"},
      {{"--level", "1", "--camera", "1"}, "--window replay"},
      {{"--level", "1", "--window", "result", "--replay-seconds", "3"}, "--window replay"},
      {{"--level", "1", "--window", "replay", "--camera", "-1"}, "-1"},
      {{"--language", "en"}, "--language"},
      {{"--level", "1", "--profile", "rich"}, "--profile"},
      {{"--profile", "veteran"}, "--profile"},
      {{"--renderer"}, "--renderer"},
      {{"--renderer", "opengl"}, "opengl"},
      {{"--level", "1", "--renderer", "software"}, "--renderer"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParseResult r = CommandLine::Parse(c.args);
    // Expectations instead of assertions, so one wrong row does not hide the results of the rows
    // after it.
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

// The option names come from the parser itself, so an option that is added there but left out of
// the usage text fails here.
TEST(CommandLineTest, UsageListsEveryOption) {
  std::string u = CommandLine::Usage();
  // Every option the parser takes, named as a word of its own (not inside a longer option).
  for (const std::string& opt : CommandLine::OptionNames()) {
    bool found = false;
    // Goes on past hits that are only the start of a longer option. A search for "--screenshot"
    // may first land on "--screenshot-every", where the next character is '-', so the loop tries
    // again one character further on.
    for (size_t at = u.find(opt); at != std::string::npos && !found; at = u.find(opt, at + 1)) {
      // An option at the very end of the text has nothing after it, and a space stands in so that
      // it counts as a whole word.
      char after = at + opt.size() < u.size() ? u[at + opt.size()] : ' ';
      // The cast is needed because isalnum is undefined for negative values, which a plain char
      // can hold.
      found = !(std::isalnum(static_cast<unsigned char>(after)) || after == '-');
    }
    EXPECT_TRUE(found) << opt;
  }
  EXPECT_NE(u.find("VELVETCUE_DATA_DIR"), std::string::npos);
}

// The verbosity is -1 for quiet, 0 by default and 1 for verbose. The bot's own flag follows
// "--verbose" even when no bot run is asked for, and repeating the option does not raise the level
// beyond 1.
TEST(CommandLineTest, VerboseAndQuietChooseHowMuchIsPrinted) {
  struct Case {
    std::vector<std::string> args;
    int verbosity;
    bool botVerbose;
  };
  const Case cases[] = {
      {{}, 0, false},
      {{"--verbose"}, 1, true},
      {{"--quiet", "--headless"}, -1, false},
      {{"--level", "2", "--quiet"}, -1, false},
      {{"--autoplay", "2", "--verbose"}, 1, true},
      {{"--verbose", "--verbose"}, 1, true},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParseResult r = CommandLine::Parse(c.args);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.verbosity, c.verbosity);
    EXPECT_EQ(r.options.bot.verbose, c.botVerbose);
  }
  // The two contradict each other, so the parser refuses the pair instead of letting the last one
  // win.
  ParseResult both = CommandLine::Parse({"--verbose", "--quiet"});
  EXPECT_FALSE(both.ok());
  EXPECT_NE(both.error.find("--quiet"), std::string::npos);
}

// A level run keeps its frame count in its own options, as an optional value that is separate from
// the general afterFrames.
TEST(CommandLineTest, LevelRunsTakeAfterFrames) {
  ParseResult given = CommandLine::Parse({"--level", "3", "--screenshot", "a.png",
                                          "--after-frames", "90"});
  ASSERT_TRUE(given.ok()) << given.error;
  EXPECT_EQ(given.options.level.afterFrames, std::optional<int>(90));
  ParseResult unset = CommandLine::Parse({"--level", "3", "--screenshot", "a.png"});
  ASSERT_TRUE(unset.ok()) << unset.error;
  // Left empty when not given, unlike the general afterFrames with its default of 1, so a missing
  // count can be told from a chosen one.
  EXPECT_FALSE(unset.options.level.afterFrames);
  // As in a normal run, the count means nothing without a picture to take and is refused.
  EXPECT_FALSE(CommandLine::Parse({"--level", "3", "--after-frames", "9"}).ok());
}

// The mode follows from the option that starts it: "--autoplay", "--level" or "--replay-check".
// Shared options such as the seed, the data folder and the size must then arrive in that mode's
// own options, and options of another mode must be refused.
TEST(CommandLineTest, BotAndLevelRunsTakeTheirOwnOptions) {
  ParseResult bot = CommandLine::Parse({"--headless", "--autoplay", "7", "--hero", "--tries=5",
                                        "--max-shots", "9", "--save-shots", "s.txt", "--seed",
                                        "3", "--data-dir", "d"});
  ASSERT_TRUE(bot.ok()) << bot.error;
  EXPECT_EQ(bot.options.mode, AppOptions::Mode::Bot);
  EXPECT_EQ(bot.options.bot.level, 7);
  // "--hero" takes no value; it sets the kind of level, as "--guide" does for level runs below.
  EXPECT_EQ(bot.options.bot.kind, int(CheckpointType::Hero));
  EXPECT_EQ(bot.options.bot.tries, 5);
  EXPECT_EQ(bot.options.bot.maxShots, 9);
  EXPECT_EQ(bot.options.bot.saveShots, "s.txt");
  EXPECT_EQ(bot.options.bot.seed, 3u);
  EXPECT_EQ(bot.options.bot.dataDir, "d");

  ParseResult level = CommandLine::Parse({"--level=4", "--guide", "--shoot", "1,-1,0.5,0.1,0.2",
                                          "--screenshot-every", "30", "out", "--size",
                                          "360x640", "--seed", "9", "--headless"});
  ASSERT_TRUE(level.ok()) << level.error;
  const LevelRun::Options& l = level.options.level;
  EXPECT_EQ(level.options.mode, AppOptions::Mode::Level);
  EXPECT_EQ(l.level, 4);
  EXPECT_EQ(l.kind, int(CheckpointType::Guide));
  EXPECT_TRUE(l.shoot && l.headless);
  // The list reads direction x, direction z, power and then the two spin values, so
  // "1,-1,0.5,0.1,0.2" gives x = 1, z = -1, power 0.5 and spin.y 0.2. The direction need not have
  // length 1.
  EXPECT_EQ(l.dire.x, 1);
  EXPECT_EQ(l.dire.z, -1);
  EXPECT_EQ(l.power, 0.5);
  EXPECT_EQ(l.spin.y, 0.2);
  // "--screenshot-every" takes two arguments, the step in frames and then the folder.
  EXPECT_EQ(l.everyFrames, 30);
  EXPECT_EQ(l.everyDir, "out");
  EXPECT_EQ(l.width, 360);
  EXPECT_EQ(l.seed, std::optional<uint64_t>(9));
  // Aiming without a shot takes the same values.
  ParseResult aim = CommandLine::Parse({"--level", "11", "--aim", "-6,17.8,0.7,0,-0.1",
                                        "--long-line", "--window", "move-area"});
  ASSERT_TRUE(aim.ok()) << aim.error;
  EXPECT_TRUE(aim.options.level.aim && aim.options.level.longLine);
  // Both options fill the same direction, power and spin, so these flags are what tells aiming
  // from shooting.
  EXPECT_FALSE(aim.options.level.shoot);
  EXPECT_EQ(aim.options.level.power, 0.7);
  EXPECT_EQ(aim.options.level.spin.y, -0.1);
  EXPECT_EQ(aim.options.level.window, "move-area");

  // The replay check and the bot's stored replay.
  ParseResult check = CommandLine::Parse({"--headless", "--replay-check", "--data-dir", "d",
                                          "--replay=3"});
  ASSERT_TRUE(check.ok()) << check.error;
  EXPECT_EQ(check.options.mode, AppOptions::Mode::ReplayCheck);
  EXPECT_EQ(check.options.check.dataDir, "d");
  EXPECT_EQ(check.options.check.replay, 3);
  // The data folder is required here: the bad list has the same request without it, and the
  // message must name "--data-dir".
  ParseResult store = CommandLine::Parse({"--autoplay", "3", "--save-replay", "--data-dir", "d"});
  ASSERT_TRUE(store.ok()) << store.error;
  EXPECT_TRUE(store.options.bot.saveReplay);

  // Each mode refuses the options of the others and its own bad values.
  const std::vector<BadCase> bad = {
      {{"--autoplay"}, "--autoplay"},
      {{"--autoplay", "-1"}, "-1"},
      {{"--autoplay", "2", "--tries", "0"}, "--tries"},
      {{"--autoplay", "2", "--max-shots", "x"}, "x"},
      {{"--autoplay", "2", "--shots"}, "--shots"},
      {{"--autoplay", "2", "--screenshot", "a.png"}, "--screenshot"},
      {{"--autoplay", "2", "--level", "3"}, "--level"},
      {{"--hero"}, "--hero"},
      {{"--level", "1", "--tries", "3"}, "--tries"},
      {{"--level", "1", "--shoot", "0,0,0.5"}, "direction"},
      {{"--level", "1", "--shoot", "1,0,2"}, "POWER"},
      {{"--level", "1", "--shoot", "1,0"}, "--shoot"},
      {{"--level", "1", "--aim", "1,0,0.5,0.4,0.4"}, "--aim: the spin"},
      {{"--autoplay", "1", "--long-line"}, "--long-line"},
      {{"--level", "1", "--screenshot-every", "5", "d"}, "--shoot"},
      {{"--level", "1", "--frames", "5"}, "--frames"},
      {{"--level", "1", "--guide=yes"}, "--guide"},
      // Numbers that are not finite or would overflow once used.
      {{"--level", "1", "--shoot", "1e308,1e308,1"}, "DIRX and DIRZ"},
      {{"--level", "1", "--shoot", "inf,0,0.5"}, "--shoot"},
      {{"--level", "1", "--shoot", "nan,1,0.5"}, "--shoot"},
      {{"--level", "1", "--shoot", "1e-300,0,0.5"}, "direction"},
      {{"--level", "1", "--shoot", "1,0,nan"}, "--shoot"},
      {{"--level", "1", "--shoot", "1,0,0.5,1e9,0"}, "spin"},
      {{"--level", "1", "--shoot", "1,0,0.5,0.3,0.3"}, "spin"},
      {{"--level", "1", "--max-seconds", "-1"}, "--max-seconds"},
      {{"--autoplay", "1", "--max-seconds", "1e9"}, "--max-seconds"},
      {{"--autoplay", "2", "--save-replay"}, "--data-dir"},
      {{"--replay-check", "--replay", "-1"}, "-1"},
      {{"--replay-check", "--tries", "3"}, "--tries"},
      {{"--level", "1", "--replay", "0"}, "--replay"},
  };
  // The extreme directions are refused although each number parses. With 1e308 twice, the squares
  // overflow a double, as does the plain sum. The square of 1e-300 underflows to 0, so that
  // direction would have no length, and its message says "direction" just as for "0,0". Spin and
  // power have limits too: a power of 2 is refused, while 0.5 and 0.7 pass above.
  for (const auto& c : bad) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ParseResult r = CommandLine::Parse(c.args);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

// Names given on the command line arrive as numbers for language and layout, but as text for
// window and profile.
TEST(CommandLineTest, LevelRunsTakeLanguageLayoutAndAWindow) {
  struct Case {
    std::vector<std::string> args;
    // -1 means not given. From the rows, "zh" is 0 and "pt" is 2, while "left" is 0 and "right" is
    // 1, so 0 is a real choice and cannot serve as the unset mark.
    int language, layout;
    const char* window;
    // These defaults are the unset values, so a row lists them only when it gives one of these
    // options or a later field. "--camera -1" is refused by the parser, which keeps the mark from
    // being typed in.
    int camera = -1, replaySeconds = -1;
    const char* profile = "";
  };
  const Case cases[] = {
      {{"--level", "2"}, -1, -1, ""},
      {{"--level", "2", "--profile", "veteran", "--window", "shop"}, -1, -1, "shop", -1, -1, "veteran"},
      {{"--level", "2", "--language", "pt", "--layout", "right"}, 2, 1, ""},
      {{"--level", "2", "--language=zh", "--window", "hero-lost"}, 0, -1, "hero-lost"},
      {{"--level", "2", "--layout", "left", "--window=latent"}, -1, 0, "latent"},
      {{"--level", "2", "--window", "replay", "--camera", "2", "--replay-seconds", "5"},
       -1, -1, "replay", 2, 5},
  };
  for (const auto& c : cases) {
    ParseResult r = CommandLine::Parse(c.args);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.level.language, c.language);
    EXPECT_EQ(r.options.level.layout, c.layout);
    EXPECT_EQ(r.options.level.window, c.window);
    EXPECT_EQ(r.options.level.camera, c.camera);
    EXPECT_EQ(r.options.level.replaySeconds, c.replaySeconds);
    EXPECT_EQ(r.options.level.profile, c.profile);
  }
}
