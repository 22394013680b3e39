// Every test program aborts on a failed VC_ASSERT, whatever the build type.
#include "platform/store/Assert.h"

namespace {
const bool kAborts = (plat::Assert::SetAborts(true), true);
}  // namespace
