#pragma once
// Kinds of level.
#include <cstdint>

/// Normal levels are played for combos, hero levels for star conditions; Guide is the tutorial.
enum class CheckpointType : int32_t { Normal = 0, Hero = 1, Guide = 2 };
