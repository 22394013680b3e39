// Fuzz target: one configuration reader on any text; which one is chosen at build time
// (VC_FUZZ_CONFIG: 0 language table, 1 maps, 2 cues, 3 table skins).
#include <cstddef>
#include <cstdint>
#include <string>

#include "leveldata/ConfigReader.h"
#include "platform/store/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (plat::Log::SetEcho(false), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
#if VC_FUZZ_CONFIG == 0
  ConfigReader::ReadLanguage(text, "fuzz");
#elif VC_FUZZ_CONFIG == 1
  ConfigReader::ReadMaps(text, "fuzz", CheckpointType::Normal);
#elif VC_FUZZ_CONFIG == 2
  ConfigReader::ReadClubs(text, "fuzz");
#else
  ConfigReader::ReadTables(text, "fuzz");
#endif
  return 0;
}
