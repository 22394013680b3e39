#pragma once
// Left- or right-handed play screen.
#include <cstdint>

/// Which hand the play screen's controls are laid out for.
enum class UILayoutType : int32_t { Left = 0, Right = 1 };
