#pragma once
// Interface languages.
#include <cstdint>

/// The interface language chosen in the profile.
enum class LanguageType : int32_t { Chinese = 0, English = 1, Portuguese = 2 };
