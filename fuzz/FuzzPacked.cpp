// Fuzz target: the packed-text reader (Base64, bzip2, JSON) into a profile and a replay list,
// then the mends the loader applies to what it reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Tools.h"
#include "platform/store/Log.h"
#include "progress/SaveDataCheck.h"
#include "progress/UserData.h"
#include "progress/VideoData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (plat::Log::SetEcho(false), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto profile = Tools::ToObject<UserData>(text, true)) SaveDataCheck::MendProfile(*profile);
  if (auto list = Tools::ToObject<std::vector<std::shared_ptr<VideoData>>>(text, true))
    SaveDataCheck::MendReplays(*list);
  return 0;
}
