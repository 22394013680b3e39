// Fuzz target: the level reader on any text, and the placement check on what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "leveldata/LevelReader.h"
#include "platform/store/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (plat::Log::SetEcho(false), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto level = LevelReader::Parse(text, "fuzz")) LevelReader::CheckPlacement(*level, "fuzz");
  return 0;
}
