#pragma once
// A checked assumption: logged in release builds, fatal in debug builds and in tests.
#include <string>

namespace plat {

/// What a failed `VC_ASSERT` does. By default a debug build aborts and a release build writes
/// one error line and goes on (the caller then takes its safe way out); tests switch aborting
/// on so that a broken assumption fails them.
class Assert {
 public:
  /// Reports a failed check of `expr` at `file`:`line`; aborts when aborting is on.
  static void Fail(const char* expr, const char* file, int line, const std::string& msg);
  /// Turns aborting on a failed check on or off.
  static void SetAborts(bool on);
  /// True when a failed check aborts.
  static bool Aborts();
};

}  // namespace plat

/// Checks `cond`; on failure reports it (`msg` says what was assumed) and evaluates to false,
/// so that `if (!VC_ASSERT(p, "...")) return;` keeps a release build safe.
#define VC_ASSERT(cond, msg) \
  (static_cast<bool>(cond) ? true : (::plat::Assert::Fail(#cond, __FILE__, __LINE__, (msg)), false))
