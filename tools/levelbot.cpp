// levelbot: runs the level bot (`velvetcue --autoplay`) on every shipped level and prints a
// table of results: kind, level, result, shots, lives left, stars.
//
//   levelbot [--tries T]
//
// The program sits next to this tool in the build folder. Exit status 1 when a level is lost.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "leveldata/CheckpointType.h"
#include "leveldata/LevelReader.h"
#include "platform/core/ArgReader.h"

namespace fs = std::filesystem;

namespace {

/// A field of the bot's summary line as text: strings as they are, numbers as written, ""
/// when absent.
std::string Field(const nlohmann::json& line, const char* key) {
  auto it = line.find(key);
  if (it == line.end()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

int main(int argc, char** argv) {
  std::string extra;
  for (plat::ArgReader in({argv + 1, argv + argc}); in.Next();) {
    auto tries = in.name == "--tries" && in.TakeValue()
                     ? plat::ArgReader::Whole(in.value, 1, 1000)
                     : std::nullopt;
    if (!tries) {
      std::fprintf(stderr, "usage: levelbot [--tries T] (T from 1 to 1000)\n");
      return 2;
    }
    extra += " --tries " + std::to_string(*tries);
  }
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec).parent_path() / "velvetcue";
  if (ec || !fs::exists(program)) {
    std::fprintf(stderr, "levelbot: velvetcue is not built next to this tool\n");
    return 2;
  }
  struct Kind {
    const char* name;
    const char* flag;
    int first, last;
  };
  const Kind kinds[] = {
      {"guide", " --guide", 0, 0},
      {"normal", "", 1, LevelReader::Count(CheckpointType::Normal)},
      {"hero", " --hero", 1, LevelReader::Count(CheckpointType::Hero)},
  };
  std::printf("%-7s %5s  %-10s %5s %5s %5s\n", "kind", "level", "result", "shots", "lives",
              "stars");
  bool allWon = true;
  for (const Kind& k : kinds) {
    for (int level = k.first; level <= k.last; ++level) {
      std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program.string() +
                        "' --headless --autoplay " + std::to_string(level) + k.flag + extra +
                        " 2>/dev/null";
      // The bot's last line is its summary (a JSON object; anything else counts as absent).
      nlohmann::json last = nlohmann::json::object();
      if (FILE* pipe = popen(cmd.c_str(), "r")) {
        std::string line;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe)) {
          line += buf;
          if (line.back() != '\n') continue;  // a longer line goes on in the next read
          auto j = nlohmann::json::parse(line, nullptr, false);
          last = j.is_object() ? j : nlohmann::json::object();
          line.clear();
        }
        pclose(pipe);
      }
      std::string result = Field(last, "result");
      allWon = allWon && result == "win";
      std::string stars = Field(last, "stars") + "/" + Field(last, "conditions");
      std::printf("%-7s %5d  %-10s %5s %5s %5s\n", k.name, level,
                  result.empty() ? "error" : result.c_str(), Field(last, "shots").c_str(),
                  Field(last, "lives").c_str(), stars.c_str());
      std::fflush(stdout);
    }
  }
  return allWon ? 0 : 1;
}
