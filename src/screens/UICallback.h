#pragma once
// The completion callback of screen changes.
#include <functional>

/// A callback with no arguments; may be empty ("none").
using UICallback = std::function<void()>;
