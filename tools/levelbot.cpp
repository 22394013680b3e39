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

#include "leveldata/CheckpointType.h"
#include "leveldata/LevelReader.h"

namespace fs = std::filesystem;

namespace {

/// The value after `"key":` in a one-line JSON object, as text ("" when absent).
std::string Field(const std::string& line, const std::string& key) {
  size_t at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return "";
  at += key.size() + 3;
  size_t end = line.find_first_of(",}", at);
  std::string v = line.substr(at, end - at);
  if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  std::string extra;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--tries" && i + 1 < argc) {
      extra += " --tries " + std::to_string(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: levelbot [--tries T]\n");
      return 2;
    }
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
      std::string last;
      if (FILE* pipe = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe)) last = buf;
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
