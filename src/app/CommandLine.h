#pragma once
// The program's command-line options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Everything the command line can ask for.
struct AppOptions {
  bool help = false;
  bool version = false;
  bool headless = false;         ///< no window: software drawing, fixed 1/60 s frames, no sleeping
  std::string dataDir;           ///< preference-store folder; empty: environment or the default
  std::optional<uint64_t> seed;  ///< random seed for the run
  std::string screenshot;        ///< write a PNG of frame `afterFrames`, then exit
  int afterFrames = 1;
  std::optional<int> frames;       ///< stop after this many frames
  std::string showcase;            ///< write the showcase pictures into this folder, then exit
  std::string gallery;             ///< write the interface widget pictures into this folder, then exit
  int width = 720, height = 1280;  ///< window or headless picture size
};

/// Result of parsing: the options, or a message for the user (exit code 2).
struct ParseResult {
  AppOptions options;
  std::string error;  ///< empty when parsing succeeded
  bool ok() const { return error.empty(); }
};

/// Parses the command line (arguments without the program name).
class CommandLine {
 public:
  static ParseResult Parse(const std::vector<std::string>& args);
  /// The text printed by --help.
  static std::string Usage();
};
