#pragma once
// Runs the built program from a test and keeps its JSON output lines.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

/// The velvetcue program beside the running test executable.
inline std::filesystem::path Program() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path() / "velvetcue";
}

struct ProgramRun {
  int code = -1;
  std::vector<std::string> lines;  ///< stdout lines that are JSON objects
};

/// Runs the program with `args` (a shell fragment), its standard output kept in `dir`.
inline ProgramRun RunProgram(const std::string& args, const std::filesystem::path& dir) {
  std::filesystem::path out = dir / "stdout.txt";
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + Program().string() + "' " +
                    args + " >'" + out.string() + "' 2>/dev/null";
  int status = std::system(cmd.c_str());
  ProgramRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') r.lines.push_back(line);
  return r;
}

}  // namespace testing_support
