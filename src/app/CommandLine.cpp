#include "app/CommandLine.h"

#include <charconv>
#include <limits>

#include "app/ArgReader.h"

namespace {

// Whole decimal number within [lo, hi]; nothing else on the text.
template <class T>
std::optional<T> ParseNumber(const std::string& s, T lo, T hi) {
  T v{};
  if (s.empty() || s[0] == '+' || (s[0] == '-' && lo >= 0)) return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

std::string CommandLine::Usage() {
  return "Usage: velvetcue [options]\n"
         "Without options the game opens its window on the title; click Play to enter a level.\n"
         "  --help                 show this help and exit\n"
         "  --version              show the version and exit\n"
         "  --headless             run without a window (fixed 1/60 s frames, no vsync)\n"
         "  --data-dir DIR         folder of the saved preferences\n"
         "                         (default: $VELVETCUE_DATA_DIR, else the user's data folder)\n"
         "  --seed N               seed of the random numbers\n"
         "  --screenshot FILE      write a PNG picture of the screen, then exit\n"
         "  --after-frames K       take the screenshot after K frames (default 1)\n"
         "  --frames N             stop after N frames\n"
         "  --size WxH             window or picture size in pixels (default 720x1280)\n"
         "  --showcase DIR         write the showcase pictures into DIR; a window then shows\n"
         "                         the live showcase table instead of the game\n"
         "  --gallery DIR          write the interface widget pictures into DIR and the effect\n"
         "                         pictures into DIR/effects, then exit\n"
         "Level runs (a level played without a player, with the play screen drawn):\n"
         "  --level N              load level N (add --hero for a hero level, --guide for the\n"
         "                         tutorial level); with --screenshot FILE, a picture of it\n"
         "  --shoot DIRX,DIRZ,POWER[,SPINX,SPINY]\n"
         "                         strike one shot (direction on the table, power 0..1, spin\n"
         "                         offset) and log its events and the balls' resting places\n"
         "  --screenshot-every K DIR\n"
         "                         with --shoot: a picture every K frames of the shot into DIR\n"
         "                         (level runs also take --headless, --seed, --size, --data-dir)\n";
}

ParseResult CommandLine::Parse(const std::vector<std::string>& args) {
  ParseResult r;
  AppOptions& o = r.options;
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  bool afterFramesGiven = false;
  // Options that take a value accept "--opt value" and "--opt=value".
  for (ArgReader in(args); in.Next();) {
    const std::string& a = in.raw;
    const std::string& name = in.name;
    const std::string& value = in.value;
    const bool inlineValue = in.inlineValue;
    auto takeValue = [&] { return in.TakeValue(); };
    auto needsValue = [&](const char* what) { return name + " needs " + what; };

    if (name == "--help" || name == "-h")
      o.help = true;
    else if (name == "--version")
      o.version = true;
    else if (name == "--headless")
      o.headless = true;
    else if (name == "--data-dir") {
      if (!takeValue() || value.empty()) return fail(needsValue("a folder"));
      o.dataDir = value;
    } else if (name == "--seed") {
      if (!takeValue()) return fail(needsValue("a number"));
      auto v = ParseNumber<uint64_t>(value, 0, std::numeric_limits<uint64_t>::max());
      if (!v) return fail("--seed: '" + value + "' is not a whole number of 0 or more");
      o.seed = *v;
    } else if (name == "--screenshot") {
      if (!takeValue() || value.empty()) return fail(needsValue("a file name"));
      o.screenshot = value;
    } else if (name == "--after-frames") {
      if (!takeValue()) return fail(needsValue("a number"));
      auto v = ParseNumber<int>(value, 0, 10'000'000);
      if (!v) return fail("--after-frames: '" + value + "' is not a frame count (0 to 10000000)");
      o.afterFrames = *v;
      afterFramesGiven = true;
    } else if (name == "--frames") {
      if (!takeValue()) return fail(needsValue("a number"));
      auto v = ParseNumber<int>(value, 1, 10'000'000);
      if (!v) return fail("--frames: '" + value + "' is not a frame count (1 to 10000000)");
      o.frames = *v;
    } else if (name == "--size") {
      if (!takeValue()) return fail(needsValue("WIDTHxHEIGHT"));
      auto x = value.find('x');
      auto w =
          x == std::string::npos ? std::nullopt : ParseNumber<int>(value.substr(0, x), 64, 8192);
      auto h =
          x == std::string::npos ? std::nullopt : ParseNumber<int>(value.substr(x + 1), 64, 8192);
      if (!w || !h) return fail("--size: '" + value + "' is not WIDTHxHEIGHT (64 to 8192 each)");
      o.width = *w;
      o.height = *h;
    } else if (name == "--showcase") {
      if (!takeValue() || value.empty()) return fail(needsValue("a folder"));
      o.showcase = value;
    } else if (name == "--gallery") {
      if (!takeValue() || value.empty()) return fail(needsValue("a folder"));
      o.gallery = value;
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
    if (inlineValue &&
        (name == "--help" || name == "-h" || name == "--version" || name == "--headless"))
      return fail(name + " takes no value");
  }
  if (afterFramesGiven && o.screenshot.empty()) return fail("--after-frames needs --screenshot");
  return r;
}
