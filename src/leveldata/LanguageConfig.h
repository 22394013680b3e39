#pragma once
// One localised text of the language table.
#include <cstdint>
#include <string>

#include "foundation/JsonRecord.h"

/// A text in the three interface languages, looked up by ID.
struct LanguageConfig {
  int32_t ID = 0;
  std::string Chinese;
  std::string English;
  std::string Portuguese;
};

VC_JSON_RECORD(LanguageConfig, ID, Chinese, English, Portuguese)
