#pragma once
// Static helpers shared by the whole game: the JSON text form of records and its packed form,
// deep copy, shuffling, line intersection, a free spot next to a ball, time and gold text.
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "platform/core/Math.h"
#include "platform/store/DateTime.h"
#include "platform/store/Log.h"
#include "platform/store/Random.h"

class Tools {
 public:
  /// JSON text of a record (or a list of records, or any field kind of JsonRecord.h); packed by
  /// Compress when `isCompress` is true. Never throws: invalid UTF-8 in strings is replaced.
  template <class T>
  static std::string ToJson(const T& obj, bool isCompress) {
    vc_json::Json j;
    vc_json::Write(j, obj);
    std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return isCompress ? Compress(text) : text;
  }

  /// A new T read from JSON text (first unpacked by Decompress when `isDecompress`). Any
  /// failure (bad packing, bad JSON, wrong value kind) is logged and gives nullopt; so does the
  /// text "null".
  template <class T>
  static std::optional<T> ToObject(const std::string& json, bool isDecompress) {
    try {
      std::string text = isDecompress ? Decompress(json) : json;
      auto j = vc_json::Json::parse(text, nullptr, true, /*ignore_comments=*/true);
      if (j.is_null()) return std::nullopt;
      T out{};
      vc_json::Read(j, out);
      return out;
    } catch (const std::exception& ex) {
      plat::Log::Error(std::string("Tools.ToObject: ") + ex.what());
      return std::nullopt;
    }
  }

  /// Deep copy through the JSON text: only what the JSON form carries is copied. A value the
  /// text cannot carry back (a non-finite number) is logged and gives a default-made T.
  template <class T>
  static T Clone(const T& obj) {
    auto copy = ToObject<T>(ToJson(obj, false), false);
    return copy ? std::move(*copy) : T{};
  }

  /// Packed text: UTF-8 bytes, one bzip2 stream at block size 9, then standard Base64.
  static std::string Compress(const std::string& text);
  /// Largest unpacked text accepted: well above the largest sensible profile or replay list
  /// (fifty long replays of full tables are a few megabytes), far below what memory allows.
  static constexpr size_t MaxUnpackedBytes = size_t{32} << 20;
  /// Reverses Compress. Text that is not Base64 gives ""; corrupt or truncated bzip2 data, or
  /// output above `limit` bytes, throws std::runtime_error (no more than `limit` is allocated).
  static std::string Decompress(const std::string& text, size_t limit = MaxUnpackedBytes);

  /// A shuffled copy of `list` drawn from `random`; the last element always stays last.
  template <class T>
  static std::vector<T> RandomList(const std::vector<T>& list,
                                   plat::Random& random = plat::Random::Global()) {
    std::vector<T> work = list;
    std::vector<T> result;
    result.reserve(work.size());
    while (!work.empty()) {
      // The upper bound (count - 1) is excluded, so the last element is drawn only when alone.
      int index = random.Range(0, static_cast<int>(work.size()) - 1);
      result.push_back(std::move(work[index]));
      work.erase(work.begin() + index);
    }
    return result;
  }

  /// Intersection of the line through p1 along v1 with the line through p2 along v2, computed
  /// in single precision. False (and `intersection` zero) for lines not in one plane and for
  /// parallel or opposite directions.
  static bool LineLineIntersection(plat::Vec3& intersection, plat::Vec3 p1, plat::Vec3 v1,
                                   plat::Vec3 p2, plat::Vec3 v2);

  /// Answers whether a ball placed at the point would overlap another ball.
  using SpotTaken = std::function<bool(const plat::Vec3&)>;
  /// A spot at or near `ballPos` that `isTaken` reports free: while taken, a candidate is drawn
  /// within ±0.5 in x and z and kept if it lies in `tableInSize` (x = left edge, y = far edge in
  /// world z, width toward +x, height toward -z) grown by 1 on every side. After `maxTries`
  /// taken spots the current one is returned with a log line.
  static plat::Vec3 GetBallNearbyVacancy(plat::Vec3 ballPos, const SpotTaken& isTaken,
                                         const plat::Rect& tableInSize, plat::Random& random,
                                         int maxTries = 200);

  /// The current local date-time (plat::Clock, so tests can fix it).
  static plat::DateTime GetNowTme();
  /// |time2 - time1| in whole seconds, passed through single precision as the game always has.
  static int64_t GetTimeDifferSecond(plat::DateTime time1, plat::DateTime time2);
  /// a + b held at the type's limits instead of overflowing: counts and gold read from stored
  /// data may already sit at a limit.
  template <class T>
  static T SaturatingAdd(T a, T b) {
    T sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  }

  /// True when |a - b| < 0.0001.
  static bool FloatEquals(float a, float b);
  /// Compact gold text: 99999, 123.5K, 1.0M, 1.5G (one decimal, "." separator).
  static std::string Convert_Gold(int64_t count);
};
