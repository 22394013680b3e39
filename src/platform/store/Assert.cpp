#include "platform/store/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/store/Log.h"

namespace plat {

namespace {
#ifdef NDEBUG
std::atomic<bool> aborts{false};
#else
std::atomic<bool> aborts{true};
#endif
}  // namespace

void Assert::Fail(const char* expr, const char* file, int line, const std::string& msg) {
  std::string text = std::string("assertion failed: ") + expr + " (" + file + ":" +
                     std::to_string(line) + ")" + (msg.empty() ? "" : ": " + msg);
  if (aborts) {
    // Straight to standard error: the log's subscribers may be what is broken.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  }
  Log::Error(text);
}

void Assert::SetAborts(bool on) { aborts = on; }

bool Assert::Aborts() { return aborts; }

}  // namespace plat
