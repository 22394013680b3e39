/*
 * Turns the argument list into an AppOptions or an error message, and holds the help text. Parse
 * settles the run mode from the whole list first, then walks the arguments once, checking each
 * against the option table for that mode before it reads a value. The first bad argument ends the
 * walk with r.error set. Rules that tie two options together are checked after the walk, so the
 * options may come in either order, and the common values are copied into the level, bot and
 * replay-check groups last.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "leveldata/CheckpointType.h"
#include "platform/core/ArgReader.h"

namespace {

using Mode = AppOptions::Mode;

// Largest direction component --shoot takes, and the spin picker's largest offset.
constexpr double kMaxDirection = 1000;
constexpr double kMaxSpin = 0.4;

// Which modes take an option; flags take no value.
constexpr unsigned kGame = 1, kLevel = 2, kBot = 4, kCheck = 8,
                   kAll = kGame | kLevel | kBot | kCheck;
// One row of the option table. The modes field is a set of bits tested with a single AND: --hero
// has kLevel | kBot, 2 | 4 = 6, which shares no bit with a plain game run (1), so it is refused
// there.
struct OptionSpec {
  const char* name;
  unsigned modes;
  bool flag;
};
// A name without a row here is refused before Parse reaches its branches, so a new option needs
// both a row and a branch. The chain of branches has no final else: a row without a branch would
// be accepted and do nothing.
constexpr OptionSpec kOptions[] = {
    {"--help", kGame, true},           {"-h", kGame, true},
    {"--version", kGame, true},        {"--headless", kAll, true},
    {"--data-dir", kAll, false},       {"--seed", kAll, false},
    {"--screenshot", kGame | kLevel, false}, {"--size", kGame | kLevel, false},
    {"--after-frames", kGame | kLevel, false},  {"--frames", kGame, false},
    {"--showcase", kGame, false},      {"--gallery", kGame, false},
    {"--look", kGame, false},          {"--renderer", kGame, false},
    {"--level", kLevel, false},        {"--hero", kLevel | kBot, true},
    {"--guide", kLevel | kBot, true},  {"--shoot", kLevel, false},
    {"--screenshot-every", kLevel, false}, {"--autoplay", kBot, false},
    {"--max-shots", kBot, false},      {"--tries", kBot, false},
    {"--save-shots", kBot, false},     {"--shots", kBot, false},
    {"--verbose", kAll, true},         {"--quiet", kAll, true},
    {"--max-seconds", kLevel | kBot, false},
    {"--language", kLevel, false},     {"--layout", kLevel, false},
    {"--profile", kLevel, false},
    {"--window", kLevel, false},       {"--camera", kLevel, false},
    {"--replay-seconds", kLevel, false}, {"--aim", kLevel, false},
    {"--long-line", kLevel, true},
    {"--save-replay", kBot, true},
    {"--replay-check", kCheck, true},  {"--replay", kCheck, false},
};

// Matches the exact name. The pointer leads into the static table, so it stays valid and nobody
// has to free it; null means that no mode knows the name.
const OptionSpec* Find(const std::string& name) {
  for (const OptionSpec& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

// True when an argument is `option` or `option=...`.
bool Names(const std::vector<std::string>& args, const std::string& option) {
  // The "=" belongs to the prefix, so "--level=3" counts as --level while "--levels" does not.
  // Passing 0 to rfind limits the match to the start of the argument.
  for (auto& a : args)
    if (a == option || a.rfind(option + "=", 0) == 0) return true;
  return false;
}

}  // namespace

std::string CommandLine::Usage() {
  // Written by hand and not built from kOptions, so an option, range, default or window name that
  // changes elsewhere has to be changed in this text too.
  return "Usage: velvetcue [options]\n"
         "Without options the game opens its window on the title; click Play to enter a level.\n"
         "  -h, --help             show this help and exit\n"
         "  --version              show the version and exit\n"
         "  --headless             run without a window (fixed 1/60 s frames, no vsync)\n"
         "  --data-dir DIR         folder of the saved preferences\n"
         "                         (default: $VELVETCUE_DATA_DIR, else the user's data folder)\n"
         "  --seed N               seed of the random numbers (default: 1 for a headless run,\n"
         "                         else taken from the clock)\n"
         "  --screenshot FILE      write a PNG picture of the screen, then exit\n"
         "  --after-frames K       take the screenshot after K frames (default 1; level runs:\n"
         "                         K frames after loading or after the shot, default 30 / 0;\n"
         "                         with --window, K frames after it opens, default 40)\n"
         "  --frames N             stop after N frames\n"
         "  --verbose              also print developer details (frame rates, window size)\n"
         "  --quiet                print only warnings and errors\n"
         "  --size WxH             window or picture size in pixels (default: a window fits the\n"
         "                         screen as the player left it; pictures are 720x1280)\n"
         "  --renderer auto|accelerated|software\n"
         "                         what draws the window (default auto: the accelerated\n"
         "                         renderer with vsync, unless its OpenGL driver draws in\n"
         "                         software; then SDL's software renderer)\n"
         "  --showcase DIR         write the showcase pictures into DIR; a window then shows\n"
         "                         the live showcase table instead of the game\n"
         "  --gallery DIR          write the interface widget pictures into DIR and the effect\n"
         "                         pictures into DIR/effects, then exit\n"
         "  --look DIR             write the look sheet (every cloth, lines on green and blue,\n"
         "                         the spin window, a result window, the title) at 720x1280\n"
         "                         and 1080x1920 into DIR, then exit\n"
         "Level runs (a level played without a player, with the play screen drawn):\n"
         "  --level N              load level N (add --hero for a hero level, --guide for the\n"
         "                         tutorial level); with --screenshot FILE, a picture of it\n"
         "  --shoot DIRX,DIRZ,POWER[,SPINX,SPINY]\n"
         "                         strike one shot (direction on the table, power 0..1, spin\n"
         "                         offset) and log its events and the balls' resting places\n"
         "  --aim DIRX,DIRZ,POWER[,SPINX,SPINY]\n"
         "                         turn the cue and set the spin without shooting; the\n"
         "                         trajectory preview shows the shot at POWER\n"
         "  --long-line            with --aim: the longer aim line is on (one bought for it)\n"
         "  --max-seconds S        stop a level run or the bot after S seconds of wall time\n"
         "                         (0: before the first shot)\n"
         "                         (default 120 for a level run, 600 for the bot)\n"
         "  --screenshot-every K DIR\n"
         "                         with --shoot: a picture every K frames of the shot into DIR\n"
         "  --language zh|en|pt    the profile's language for the run\n"
         "  --layout left|right    the play screen's handedness for the run\n"
         "  --profile veteran      a made-up progress for pictures: levels 1-14 passed, six\n"
         "                         crowns, seven hero levels with 20 stars, gold, a cue and\n"
         "                         a cloth bought\n"
         "  --window NAME          open a window before the picture: result, retry,\n"
         "                         hero-won, hero-lost, hero-goals, no-energy, latent, spin,\n"
         "                         settings, title-settings, rings, line;\n"
         "                         title, levels, hero-levels, maps, hero-maps, shop,\n"
         "                         shop-tables, chest, chest-claimed (the screens around\n"
         "                         the levels);\n"
         "                         replays (the replay browser);\n"
         "                         replay (the newest stored replay plays, then pauses)\n"
         "                         (result plays the newest stored replay of the level behind\n"
         "                         it when there is one); drag-cue (the cue ball held and\n"
         "                         dragged with the move aid), move-cue (the move aid pressed:\n"
         "                         its hint over the cue ball), move-area (the landing area\n"
         "                         held and dragged in its move window)\n"
         "  --replay-seconds S     with --window replay: pause after S seconds (default 4)\n"
         "  --camera N             with --window replay: the replay camera's set-up N from a\n"
         "                         second before the pause\n"
         "                         (level runs also take --headless, --seed, --size, --data-dir,\n"
         "                         --after-frames, --verbose, --quiet)\n"
         "The bot (plays a level headless, one JSON line per shot):\n"
         "  --autoplay N           play level N (with --hero or --guide like --level)\n"
         "  --max-shots K          give up after K shots (default 40)\n"
         "  --tries T              shots tried before each real one (default 40)\n"
         "  --save-shots FILE      write the chosen shots into FILE\n"
         "  --shots FILE           re-fire the shots of FILE instead of choosing\n"
         "  --verbose              every tried shot and log line on standard error\n"
         "  --save-replay          store a won level as the newest replay (needs --data-dir)\n"
         "                         (the bot also takes --seed, --data-dir and --quiet)\n"
         "The replay check (re-plays stored replays at 1/60 s and 1/30 s frames):\n"
         "  --replay-check         one JSON line per shot: balls pocketed, a hash of the resting\n"
         "                         places, and whether both match the record; exit 1 on any\n"
         "                         difference (takes --data-dir and --headless)\n"
         "  --replay K             only the K-th replay (recent ones from 0, then favourites)\n";
}

std::vector<std::string> CommandLine::OptionNames() {
  // Lists the options of all modes in table order, with --help and -h as separate entries.
  std::vector<std::string> names;
  for (const OptionSpec& o : kOptions) names.push_back(o.name);
  return names;
}

ParseResult CommandLine::Parse(const std::vector<std::string>& args) {
  ParseResult r;
  AppOptions& o = r.options;
  // Chosen before the walk because the mode decides which options are allowed; this lets "--hero
  // --level 3" work as well as "--level 3 --hero". The order of the tests is a ranking: with both
  // --autoplay and --level the run is the bot's, and --level is then refused because its row has
  // only the level bit.
  o.mode = Names(args, "--autoplay")       ? Mode::Bot
           : Names(args, "--replay-check") ? Mode::ReplayCheck
           : Names(args, "--level")        ? Mode::Level
                                           : Mode::Game;
  // The same choice as a single bit, ready to be tested against OptionSpec::modes.
  const unsigned mode = o.mode == Mode::Bot           ? kBot
                        : o.mode == Mode::ReplayCheck ? kCheck
                        : o.mode == Mode::Level       ? kLevel
                                                      : kGame;
  // Stores the message and hands back a copy of the result, so a caller must return what it gets.
  // Where text or whole below has already set the error, the branches return r directly.
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  // Kept apart from the number because the value alone can't tell a typed 1 from the default. It
  // decides two things after the walk: whether --screenshot is required and whether the level
  // run's own default is replaced.
  bool afterFramesGiven = false;
  // Held here until the end, then copied to both the level and the bot options. With both --hero
  // and --guide the later one wins.
  int kind = int(CheckpointType::Normal);
  // Options that take a value accept "--opt value" and "--opt=value".
  for (plat::ArgReader in(args); in.Next();) {
    // These are references into the reader, so value changes when TakeValue runs. Read it only
    // after that call has succeeded.
    const std::string& name = in.name;
    const std::string& value = in.value;
    const OptionSpec* option = Find(name);
    // A misspelt name and a name that belongs to another mode end in the same message. The ending
    // names the mode, so --max-shots in a level run is reported as unknown "for a level run".
    if (!option || !(option->modes & mode))
      return fail("unknown option '" + in.raw + "'" +
                  (mode == kBot     ? " for the bot"
                   : mode == kCheck ? " for the replay check"
                   : mode == kLevel ? " for a level run"
                                    : " (see --help)"));
    // Refuses input such as "--headless=0", which would otherwise turn the flag on in spite of its
    // value.
    if (option->flag && in.inlineValue) return fail(name + " takes no value");

    // A value that must not be empty; none (after the message) when it is missing.
    auto text = [&](const char* what) -> std::optional<std::string> {
      // An empty value fails like a missing one, because the rest of the program reads an empty
      // folder or file name as "not given".
      if (!in.TakeValue() || value.empty()) {
        r.error = name + " needs " + what;
        return std::nullopt;
      }
      return value;
    };
    // A whole number within [lo, hi]; `what` names the range in the message.
    auto whole = [&]<class T>(T lo, T hi, const char* what) -> std::optional<T> {
      // The number type T follows from the bounds: the seed passes uint64_t bounds, the other
      // callers plain int ones. On failure the message is already in r, so the caller has only to
      // return it.
      if (!in.TakeValue()) {
        r.error = name + " needs a number";
        return std::nullopt;
      }
      // Text that is no number and a number out of range both come back empty, so one message
      // serves for both; that is why `what` spells out the range.
      auto v = plat::ArgReader::Whole<T>(value, lo, hi);
      if (!v) r.error = name + ": '" + value + "' is not " + what;
      return v;
    };

    // Help and version only set a flag and the walk goes on, so "--help --nonsense" is still an
    // error.
    if (name == "--help" || name == "-h") o.help = true;
    else if (name == "--version") o.version = true;
    else if (name == "--headless") o.headless = true;
    else if (name == "--hero") kind = int(CheckpointType::Hero);
    else if (name == "--guide") kind = int(CheckpointType::Guide);
    else if (name == "--verbose" || name == "--quiet") {
      // The two flags are opposites, 1 and -1. After --verbose the stored value is 1; --quiet then
      // wants -1, finds its negation stored and is refused. Repeating the same flag is accepted.
      int want = name == "--verbose" ? 1 : -1;
      if (o.verbosity == -want) return fail("--verbose and --quiet exclude each other");
      o.verbosity = want;
      o.bot.verbose = want > 0;
    } else if (name == "--save-replay") o.bot.saveReplay = true;
    else if (name == "--replay-check") {
    } else if (name == "--replay") {
      // Checks the number's form and range only; whether a replay with this index is stored is not
      // looked up while parsing.
      auto v = whole(0, 1'000'000, "a replay index (0 or more)");
      if (!v) return r;
      o.check.replay = *v;
    }
    else if (name == "--data-dir") {
      auto v = text("a folder");
      if (!v) return r;
      o.dataDir = *v;
    } else if (name == "--seed") {
      // The bounds cover the whole 64-bit range. The seed is kept as an optional, so --seed 0 is a
      // real seed and differs from giving none.
      auto v = whole(uint64_t(0), std::numeric_limits<uint64_t>::max(),
                     "a whole number of 0 or more");
      if (!v) return r;
      o.seed = *v;
    } else if (name == "--screenshot") {
      auto v = text("a file name");
      if (!v) return r;
      o.screenshot = *v;
    } else if (name == "--after-frames") {
      // Zero is allowed, unlike for --frames. The window loop raises it to 1, so there 0 and 1
      // both mean the first frame.
      auto v = whole(0, 10'000'000, "a frame count (0 to 10000000)");
      if (!v) return r;
      o.afterFrames = *v;
      afterFramesGiven = true;
    } else if (name == "--frames") {
      auto v = whole(1, 10'000'000, "a frame count (1 to 10000000)");
      if (!v) return r;
      o.frames = *v;
    } else if (name == "--size") {
      if (!in.TakeValue()) return fail(name + " needs WIDTHxHEIGHT");
      // The number of parts is checked before either is read: "720x1280" gives two and passes,
      // while "720" gives one and "720x1280x2" three, and both are refused with the same message
      // as a side outside 64 to 8192.
      auto parts = plat::ArgReader::Split(value, 'x');
      auto w = parts.size() == 2 ? plat::ArgReader::Whole(parts[0], 64, 8192) : std::nullopt;
      auto h = parts.size() == 2 ? plat::ArgReader::Whole(parts[1], 64, 8192) : std::nullopt;
      if (!w || !h) return fail("--size: '" + value + "' is not WIDTHxHEIGHT (64 to 8192 each)");
      o.width = *w;
      o.height = *h;
      // Tells a typed size from the default one. The window loop then opens at this size and draws
      // edge to edge, without the portrait bars.
      o.sizeGiven = true;
    } else if (name == "--renderer") {
      if (!in.TakeValue()) return fail(name + " needs auto, accelerated or software");
      if (value == "auto") o.renderer = plat::Renderer::Choice::Auto;
      else if (value == "accelerated") o.renderer = plat::Renderer::Choice::Accelerated;
      else if (value == "software") o.renderer = plat::Renderer::Choice::Software;
      else return fail("--renderer: '" + value + "' is not auto, accelerated or software");
    } else if (name == "--showcase") {
      auto v = text("a folder");
      if (!v) return r;
      o.showcase = *v;
    } else if (name == "--gallery") {
      auto v = text("a folder");
      if (!v) return r;
      o.gallery = *v;
    } else if (name == "--look") {
      auto v = text("a folder");
      if (!v) return r;
      o.look = *v;
    } else if (name == "--level" || name == "--autoplay") {
      auto v = whole(0, 1'000'000, "a level number (0 or more)");
      if (!v) return r;
      // Both groups get the number, since the mode has already settled which of them runs.
      o.level.level = o.bot.level = *v;
    } else if (name == "--shoot" || name == "--aim") {
      if (!in.TakeValue()) return fail(name + " needs DIRX,DIRZ,POWER[,SPINX,SPINY]");
      auto parts = plat::ArgReader::Split(value, ',');
      std::vector<double> v;
      for (auto& p : parts)
        if (auto n = plat::ArgReader::Number(p)) v.push_back(*n);
      // Parts that aren't numbers were left out of v, so the comparison with parts.size() is what
      // catches them: "1,x,0.5,0" gives three numbers, a valid count, but four parts, and is
      // refused.
      if ((v.size() != 3 && v.size() != 5) || v.size() != parts.size())
        return fail(name + " needs DIRX,DIRZ,POWER or DIRX,DIRZ,POWER,SPINX,SPINY");
      // Large components would overflow when the direction is made unit length.
      if (std::abs(v[0]) > kMaxDirection || std::abs(v[1]) > kMaxDirection)
        return fail(name + ": DIRX and DIRZ lie in -1000..1000");
      // A limit just above zero, not a test for exactly zero, because a direction this short can't
      // be made unit length reliably. "0,0,0.5" is refused here.
      if (std::hypot(v[0], v[1]) < 1e-9) return fail(name + ": the direction must not be zero");
      if (v[2] < 0 || v[2] > 1) return fail(name + ": POWER lies in 0..1");
      // The spin picker keeps its point within this distance of the ball's centre.
      if (v.size() == 5 && std::hypot(v[3], v[4]) > kMaxSpin + 1e-12)
        return fail(name + ": the spin offset SPINX,SPINY lies within 0.4 of the centre");
      (name == "--shoot" ? o.level.shoot : o.level.aim) = true;
      // The second number goes into z and y stays 0, as the direction lies flat on the table.
      // --shoot and --aim write the same fields, so when both are given the later numbers stand
      // while both flags are on.
      o.level.dire = {v[0], 0, v[1]};
      o.level.power = v[2];
      // With three numbers the spin is left as it was.
      if (v.size() == 5) o.level.spin = {v[3], v[4]};
    } else if (name == "--long-line") {
      o.level.longLine = true;
    } else if (name == "--language") {
      if (!in.TakeValue() || (value != "zh" && value != "en" && value != "pt"))
        return fail("--language needs zh, en or pt");
      // Stored as a number: zh is 0, en 1 and pt 2. The check above has ruled out other words, so
      // the last case can only be pt.
      o.level.language = value == "zh" ? 0 : value == "en" ? 1 : 2;
    } else if (name == "--layout") {
      if (!in.TakeValue() || (value != "left" && value != "right"))
        return fail("--layout needs left or right");
      o.level.layout = value == "left" ? 0 : 1;
    } else if (name == "--profile") {
      if (!in.TakeValue() || value != "veteran") return fail("--profile needs veteran");
      o.level.profile = value;
    } else if (name == "--window") {
      // The names stand in three places: this list, the message below and the help text. A new
      // window has to be added to all three, or it is refused or goes unmentioned.
      static const char* kWindows[] = {"result",     "retry",     "hero-won", "hero-lost",
                                       "hero-goals", "no-energy", "latent",   "spin",
                                       "settings",   "title-settings", "rings", "line",
                                       "replays",    "replay",    "drag-cue", "move-cue",
                                       "move-area",
                                       "title",      "levels",    "hero-levels", "maps",
                                       "hero-maps",  "shop",      "shop-tables", "chest",
                                       "chest-claimed"};
      // Since value is a std::string, the search compares the text of the names and not their
      // addresses.
      if (!in.TakeValue() || std::find(std::begin(kWindows), std::end(kWindows), value) ==
                                 std::end(kWindows))
        return fail("--window needs one of result, retry, hero-won, hero-lost, hero-goals, "
                    "no-energy, latent, spin, settings, title-settings, rings, line, replays, "
                    "replay, drag-cue, move-cue, move-area, title, levels, hero-levels, maps, "
                    "hero-maps, shop, shop-tables, chest, chest-claimed");
      o.level.window = value;
    } else if (name == "--camera") {
      // Set-up 0 is a valid choice, so the check after the walk takes any value from 0 up as
      // "given"; the unset value has to stay negative.
      auto v = whole(0, 99, "a camera set-up (0 or more)");
      if (!v) return r;
      o.level.camera = *v;
    } else if (name == "--replay-seconds") {
      auto v = whole(0, 3600, "a number of seconds from 0 to 3600");
      if (!v) return r;
      // As with the camera, 0 counts as given here and asks for a pause at once.
      o.level.replaySeconds = *v;
    } else if (name == "--screenshot-every") {
      // This option takes two values, and the second TakeValue overwrites the first. The count
      // must therefore be converted before the folder is fetched: for "10 shots", k becomes 10 and
      // value then holds "shots".
      auto k = in.TakeValue() ? plat::ArgReader::Whole(value, 1, 1'000'000) : std::nullopt;
      if (!k || !in.TakeValue() || value.empty())
        return fail("--screenshot-every needs a frame count (1 or more) and a folder");
      o.level.everyFrames = *k;
      o.level.everyDir = value;
    } else if (name == "--max-shots" || name == "--tries") {
      // Starts at 1, so the bot is always allowed at least one shot and one try.
      auto v = whole(1, 1000, "a number from 1 to 1000");
      if (!v) return r;
      (name == "--tries" ? o.bot.tries : o.bot.maxShots) = *v;
    } else if (name == "--max-seconds") {
      // Zero is accepted and means stopping before the first shot, as the help says; the upper end
      // is one day.
      auto v = whole(0, 86'400, "a number of seconds from 0 to 86400");
      if (!v) return r;
      // Written to both groups only when the option is given, so otherwise each run keeps its own
      // time limit.
      o.level.maxSeconds = o.bot.maxSeconds = *v;
    } else if (name == "--save-shots") {
      // Only the name is stored. The file is not opened during parsing, so a bad path does not
      // show up here.
      auto v = text("a file name");
      if (!v) return r;
      o.bot.saveShots = *v;
    } else if (name == "--shots") {
      auto v = text("a file name");
      if (!v) return r;
      o.bot.shotsFile = *v;
    }
  }
  // Tested after the walk, so --screenshot may also come second.
  if (afterFramesGiven && o.screenshot.empty()) return fail("--after-frames needs --screenshot");
  // The run would stop before the picture is taken.
  if (o.frames && !o.screenshot.empty() && std::max(1, o.afterFrames) > *o.frames)
    return fail("--after-frames " + std::to_string(o.afterFrames) + " lies past --frames " +
                std::to_string(*o.frames) + ": the screenshot would never be taken");
  // The option's range starts at 1, so a nonzero count is enough to show that it was given.
  if (o.level.everyFrames && !o.level.shoot) return fail("--screenshot-every needs --shoot");
  // Refused before the run starts, so a level isn't played to the end before the missing folder is
  // noticed.
  if (o.bot.saveReplay && o.dataDir.empty()) return fail("--save-replay needs --data-dir");
  // The name must be exactly "replay"; the browser, "replays", does not satisfy this.
  if ((o.level.camera >= 0 || o.level.replaySeconds >= 0) && o.level.window != "replay")
    return fail("--camera and --replay-seconds need --window replay");

  // A headless run draws the same pictures every time, so without --seed it takes a fixed one;
  // only a window's play takes its seed from the clock.
  if (o.headless && !o.seed) o.seed = AppOptions::kHeadlessSeed;
  // The runs share the common options.
  o.level.kind = o.bot.kind = kind;
  o.level.headless = o.headless;
  // Must come after the headless default above, so that a headless level run gets the fixed seed
  // too.
  o.level.seed = o.seed;
  o.level.dataDir = o.bot.dataDir = o.check.dataDir = o.dataDir;
  o.level.screenshot = o.screenshot;
  // A level run has other defaults than the common one: 30 frames after loading, 0 after a shot,
  // 40 with --window. Copying an untyped value would replace them.
  if (afterFramesGiven) o.level.afterFrames = o.afterFrames;
  o.level.width = o.width;
  o.level.height = o.height;
  // Without a seed the bot keeps the one its options start with.
  if (o.seed) o.bot.seed = *o.seed;
  // Reached only when no check failed, because each failure above returns at once.
  return r;
}
