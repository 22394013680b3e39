#pragma once
// A pair of integers used by the profile, the maps and the crown chests.
#include <cstdint>

#include "foundation/JsonRecord.h"

/// Two 32-bit integers.
struct KeyValue {
  int32_t Key = 0;
  int32_t Value = 0;

  KeyValue() = default;
  KeyValue(int32_t key, int32_t value) : Key(key), Value(value) {}
  bool operator==(const KeyValue&) const = default;
};

VC_JSON_RECORD(KeyValue, Key, Value)
