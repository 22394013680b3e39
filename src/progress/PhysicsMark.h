#pragma once
// The physics sub-step count a stored replay was recorded with.
#include <cstdint>

#include "foundation/JsonRecord.h"

/// How many sub-steps each fixed physics step of a replay's shots was split into. A replay is
/// shot again, not played back as motion, so it comes out the same only at the count it was
/// recorded with. Stored as a plain integer; any other stored value (text, fraction, null, a
/// number beyond 32 bits) reads as 0, an unknown mark: that replay is refused when played
/// instead of the whole list becoming unreadable.
struct PhysicsMark {
  /// Replays stored before the mark existed were recorded at this count.
  static constexpr int32_t kUnmarked = 8;
  /// The largest count a replay may carry; the game never used more than 8.
  static constexpr int32_t kMax = 64;

  int32_t subSteps = 0;

  /// A count the table's world can be stepped with (1..kMax).
  bool Known() const { return subSteps >= 1 && subSteps <= kMax; }
};

/// Written as its bare count.
inline void to_json(vc_json::Json& j, const PhysicsMark& mark) { j = mark.subSteps; }

/// A whole number within 32 bits reads as itself, anything else as the unknown mark 0.
inline void from_json(const vc_json::Json& j, PhysicsMark& mark) {
  mark.subSteps = 0;
  if (!j.is_number()) return;
  try {
    mark.subSteps = vc_json::ReadInteger<int32_t>(j);
  } catch (const JsonReadError&) {
    mark.subSteps = 0;
  }
}
