#pragma once
// The program's command-line options: the game, a level run or the bot.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devtools/AutoPlay.h"
#include "devtools/LevelRun.h"
#include "devtools/ReplayCheck.h"
#include "platform/render/Renderer.h"

/// Everything the command line can ask for.
struct AppOptions {
  /// What the run does: the game (or its showcase/gallery), one level run, the bot, or the
  /// check of the stored replays.
  enum class Mode { Game, Level, Bot, ReplayCheck };
  Mode mode = Mode::Game;
  bool help = false;
  bool version = false;
  /// How much the log prints: -1 warnings and errors (--quiet), 0 as usual, 1 also developer
  /// details (--verbose).
  int verbosity = 0;
  bool headless = false;         ///< no window: software drawing, fixed 1/60 s frames, no sleeping
  std::string dataDir;           ///< preference-store folder; empty: environment or the default
  std::optional<uint64_t> seed;  ///< random seed for the run
  static constexpr uint64_t kHeadlessSeed = 1;  ///< seed of a headless run given none
  std::string screenshot;        ///< write a PNG of frame `afterFrames`, then exit
  int afterFrames = 1;
  std::optional<int> frames;       ///< stop after this many frames
  std::string showcase;            ///< write the showcase pictures into this folder, then exit
  std::string look;                ///< write the look sheet into this folder, then exit
  std::string gallery;             ///< write the interface widget pictures into this folder, then exit
  int width = 720, height = 1280;  ///< window or headless picture size
  bool sizeGiven = false;          ///< --size chose them (else a window fits the screen)
  /// --renderer: what draws the window (auto: accelerated unless its driver is software)
  plat::Renderer::Choice renderer = plat::Renderer::Choice::Auto;
  LevelRun::Options level;         ///< Mode::Level: the run (its shared fields filled in too)
  AutoPlay::Options bot;           ///< Mode::Bot: the bot's run
  ReplayCheck::Options check;      ///< Mode::ReplayCheck: which replays
};

/// Result of parsing: the options, or a message for the user (exit code 2).
struct ParseResult {
  AppOptions options;
  std::string error;  ///< empty when parsing succeeded
  bool ok() const { return error.empty(); }
};

/// Parses the command line (arguments without the program name). "--autoplay" makes it a bot
/// run, else "--replay-check" the replay check, else "--level" a level run; each mode accepts
/// only its own options.
class CommandLine {
 public:
  static ParseResult Parse(const std::vector<std::string>& args);
  /// The text printed by --help.
  static std::string Usage();
  /// Every option the parser takes, in any mode.
  static std::vector<std::string> OptionNames();
};
