// velvetcue: the game's entry point.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AutoPlay.h"
#include "app/CommandLine.h"
#include "app/LevelRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Headless runs (and the bot, which is always headless) never open the sound card: SDL's
  // silent dummy driver, unless the caller chose a driver.
  bool headless = std::find(args.begin(), args.end(), "--headless") != args.end();
  if (headless || AutoPlay::Wants(args)) setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (AutoPlay::Wants(args)) return AutoPlay::Main(args);
  if (LevelRun::Wants(args)) return LevelRun::Main(args);
  ParseResult parsed = CommandLine::Parse(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "velvetcue: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("velvetcue " VC_VERSION "\n");
    return 0;
  }
  return App(parsed.options).Run();
}
