// velvetcue: the game's entry point.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "devtools/AutoPlay.h"
#include "devtools/LevelRun.h"
#include "platform/core/Engine.h"
#include "platform/store/Log.h"

int main(int argc, char** argv) {
  plat::Engine::HandBackLargeBlocks();
  ParseResult parsed = CommandLine::Parse({argv + 1, argv + argc});
  if (!parsed.ok()) {
    std::fprintf(stderr, "velvetcue: %s\n", parsed.error.c_str());
    return 2;
  }
  const AppOptions& o = parsed.options;
  if (o.verbosity != 0)
    plat::Log::SetEchoLevel(o.verbosity > 0 ? plat::LogLevel::Debug : plat::LogLevel::Warning);
  // Headless runs (and the bot, which is always headless) never open the sound card: SDL's
  // silent dummy driver, unless the caller chose a driver.
  if (o.headless || o.mode == AppOptions::Mode::Bot || o.mode == AppOptions::Mode::ReplayCheck)
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (o.mode == AppOptions::Mode::Bot) return AutoPlay::Run(o.bot);
  if (o.mode == AppOptions::Mode::ReplayCheck) return ReplayCheck::Run(o.check);
  if (o.mode == AppOptions::Mode::Level) return LevelRun::Run(o.level);
  if (o.help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("velvetcue " VC_VERSION "\n");
    return 0;
  }
  return App(o).Run();
}
