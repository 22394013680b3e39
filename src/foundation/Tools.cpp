/*
 * Implements the non-template helpers: packing text, crossing two lines, finding a free spot for a
 * ball, and time and gold values. Packing runs text through bzip2 and then Base64, and unpacking
 * undoes the two steps in reverse order. Text that is not Base64 gives an empty result, whereas
 * bzip2 failures are thrown, which ToObject catches and logs. The helpers keep no state of their
 * own; the random source and the test for a taken spot are handed in by the caller.
 */
#include "foundation/Tools.h"

#include <bzlib.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/store/Clock.h"

namespace {

// A character's position here is its 6-bit value; Base64Value holds the same mapping in reverse,
// so the two must agree.
constexpr char kBase64Chars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";


// Each three bytes become four characters: "Man" gives "TWFu", and a lone "M" gives "TQ==". Bytes
// pass through uint8_t first because a negative char would otherwise spread its sign bits over the
// whole group.
std::string Base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                 uint8_t(bytes[i + 2]);
    out += kBase64Chars[n >> 18];
    out += kBase64Chars[(n >> 12) & 63];
    out += kBase64Chars[(n >> 6) & 63];
    out += kBase64Chars[n & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kBase64Chars[n >> 18];
    out += kBase64Chars[(n >> 12) & 63];
    out += rest == 2 ? kBase64Chars[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Gives -1 for "=" too, so the decoder handles padding before calling this.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard Base64 to bytes; whitespace is skipped. nullopt when the text is not Base64
// (foreign character, length not a multiple of four, misplaced "=").
std::optional<std::string> Base64Decode(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
  if (clean.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  // Looking two characters from the end is in range here, since a non-empty text of a length
  // divisible by four has at least four characters.
  if (!clean.empty() && clean.back() == '=') pad = clean[clean.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (size_t i = 0; i < clean.size(); i += 4) {
    bool last = i + 4 == clean.size();
    uint32_t n = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = clean[i + k];
      int v = 0;
      if (c == '=') {
        // Padding may fill only the last pad places of the final group. "TQ==" passes with pad 2,
        // while "T===" fails at k = 1.
        if (!last || k < 4 - pad) return std::nullopt;
      } else {
        v = Base64Value(c);
        if (v < 0) return std::nullopt;
      }
      // A padding character adds six zero bits, so n holds 24 bits after four rounds and the byte
      // shifts below work for short groups as well.
      n = n << 6 | uint32_t(v);
    }
    out += char(n >> 16);
    if (!last || pad < 2) out += char((n >> 8) & 0xFF);
    if (!last || pad < 1) out += char(n & 0xFF);
  }
  return out;
}

std::string BzipError(int code) {
  switch (code) {
    case BZ_DATA_ERROR: return "bzip2 data is corrupt";
    case BZ_DATA_ERROR_MAGIC: return "not bzip2 data";
    case BZ_MEM_ERROR: return "out of memory while unpacking bzip2 data";
    default: return "bzip2 error " + std::to_string(code);
  }
}

std::string BzipCompress(const std::string& bytes) {
  // bzip2's documented worst case: 1% larger plus 600 bytes.
  unsigned int size = static_cast<unsigned int>(bytes.size() + bytes.size() / 100 + 601);
  std::string out(size, '\0');
  // On entry size is the room in the buffer; on return it is the packed length, which the resize
  // below cuts the buffer to.
  int rc = BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(bytes.data()),
                                    static_cast<unsigned int>(bytes.size()), 9, 0, 0);
  if (rc != BZ_OK) throw std::runtime_error(BzipError(rc));
  out.resize(size);
  return out;
}

// Reads one bzip2 stream; bytes after its end are ignored. Output past `limit` bytes is an
// error, found before the output buffer grows beyond the limit.
std::string BzipDecompress(const std::string& bytes, size_t limit) {
  // The zeroed struct leaves the allocator pointers null, which makes bzip2 use malloc and free.
  bz_stream strm{};
  if (int rc = BZ2_bzDecompressInit(&strm, 0, 0); rc != BZ_OK)
    throw std::runtime_error(BzipError(rc));
  strm.next_in = const_cast<char*>(bytes.data());
  strm.avail_in = static_cast<unsigned int>(bytes.size());
  std::string out;
  char chunk[64 * 1024];
  int rc = BZ_OK;
  bool tooLarge = false;
  while (rc == BZ_OK) {
    strm.next_out = chunk;
    strm.avail_out = sizeof chunk;
    rc = BZ2_bzDecompress(&strm);
    size_t produced = sizeof chunk - strm.avail_out;
    // The subtraction cannot wrap, because out.size() never exceeds limit: a chunk is appended
    // only after passing this check.
    if (produced > limit - out.size()) {
      tooLarge = true;
      break;
    }
    // Grow by doubling, but never reserve past the limit.
    if (out.size() + produced > out.capacity())
      out.reserve(std::min(limit, std::max(out.capacity() * 2, out.size() + produced)));
    out.append(chunk, produced);
    // A completely filled chunk may mean more output is still waiting inside bzip2, so the loop
    // goes round again even with no input left.
    if (rc == BZ_OK && strm.avail_in == 0 && strm.avail_out != 0) break;  // input ran out
  }
  // Released before the throws below, so those error paths free the decompressor too.
  BZ2_bzDecompressEnd(&strm);
  if (tooLarge)
    throw std::runtime_error("unpacked text is larger than the limit of " +
                             std::to_string(limit) + " bytes");
  // Leaving the loop with BZ_OK means the input ended before the stream's end marker.
  if (rc == BZ_STREAM_END) return out;
  if (rc == BZ_OK) throw std::runtime_error("bzip2 data is truncated");
  throw std::runtime_error(BzipError(rc));
}

}  // namespace

std::string Tools::Compress(const std::string& text) { return Base64Encode(BzipCompress(text)); }

std::string Tools::Decompress(const std::string& text, size_t limit) {
  auto bytes = Base64Decode(text);
  // Empty input stops here as well; bzip2 would report it as truncated.
  if (!bytes || bytes->empty()) return "";
  return BzipDecompress(*bytes, limit);
}

// With s = p2 - p1, the crossing lies at p1 + v1 * t, where t = (s x v2) . (v1 x v2) / |v1 x v2|².
// For p1 (0,0,0), v1 (1,0,0), p2 (2,0,-1), v2 (0,0,1), t is 2 and the point is (2,0,0).
bool Tools::LineLineIntersection(plat::Vec3& intersection, plat::Vec3 p1, plat::Vec3 v1,
                                 plat::Vec3 p2, plat::Vec3 v2) {
  struct F3 {
    float x, y, z;
    F3 operator-(F3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    float Dot(F3 o) const { return x * o.x + y * o.y + z * o.z; }
    F3 Cross(F3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  };
  auto f = [](plat::Vec3 v) { return F3{float(v.x), float(v.y), float(v.z)}; };
  F3 a = f(p1), da = f(v1), b = f(p2), db = f(v2);
  intersection = plat::Vec3::Zero();
  if (da.Dot(db) == 1.0f) return false;
  F3 s = b - a;
  F3 c12 = da.Cross(db);
  F3 c32 = s.Cross(db);
  // This triple product is zero when both lines share a plane; the tolerance below absorbs
  // rounding, and the value grows with the lengths of the vectors.
  float planar = s.Dot(c12);
  if (planar >= 0.00001f || planar <= -0.00001f) return false;
  // Parallel or opposite directions have no single crossing point; never divide by ~0.
  float c12Sq = c12.Dot(c12);
  if (c12Sq < 1e-12f) return false;
  float t = c32.Dot(c12) / c12Sq;
  intersection = plat::Vec3(a.x + da.x * t, a.y + da.y * t, a.z + da.z * t);
  return true;
}

// Each accepted candidate becomes the centre of the next draw, so the result can drift further
// than 0.5 from ballPos. Height is kept, and a free ballPos is returned without checking it
// against the table.
plat::Vec3 Tools::GetBallNearbyVacancy(plat::Vec3 ballPos, const SpotTaken& isTaken,
                                       const plat::Rect& tableInSize, plat::Random& random,
                                       int maxTries) {
  plat::Vec3 spot = ballPos;
  const plat::Rect& r = tableInSize;
  for (int tries = 0; isTaken(spot); ++tries) {
    if (tries >= maxTries) {
      plat::Log::Warning("Tools.GetBallNearbyVacancy: no free spot after " +
                         std::to_string(maxTries) + " tries, keeping the last candidate");
      return spot;
    }
    double x = random.Range(spot.x - 0.5, spot.x + 0.5);
    double z = random.Range(spot.z - 0.5, spot.z + 0.5);
    // z runs downward from r.y: with r.y = 5 and height 10, z from -6 to 6 is accepted. A rejected
    // candidate leaves spot unchanged but still uses up a try.
    bool inside = x >= r.x - 1 && x <= r.x + r.width + 1 && z >= r.y - r.height - 1 && z <= r.y + 1;
    if (inside) {
      spot.x = x;
      spot.z = z;
    }
  }
  return spot;
}

plat::DateTime Tools::GetNowTme() { return plat::Clock::Now(); }

// The order of the arguments does not matter, and fractions are dropped: 59.9 gives 59. Single
// precision holds whole seconds exactly up to 16,777,216, about 194 days; longer spans may be
// rounded.
int64_t Tools::GetTimeDifferSecond(plat::DateTime time1, plat::DateTime time2) {
  float seconds = static_cast<float>(plat::DateTime::SecondsBetween(time1, time2));
  return static_cast<int64_t>(std::fabs(seconds));
}

bool Tools::FloatEquals(float a, float b) { return std::fabs(a - b) < 0.0001f; }

// The unit is chosen from the raw count, before rounding. 123,456 becomes 123.456, then 1235
// tenths, then "123.5K". Negative counts leave at the first test with all their digits, so the
// remainder below is never negative.
std::string Tools::Convert_Gold(int64_t count) {
  if (count <= 99'999) return std::to_string(count);
  float value;
  const char* suffix;
  if (count <= 999'999) {
    value = static_cast<float>(count) / 1000.0f;
    suffix = "K";
  } else if (count <= 999'999'999) {
    value = static_cast<float>(count) / 1'000'000.0f;
    suffix = "M";
  } else {
    value = static_cast<float>(count) / 1'000'000'000.0f;
    suffix = "G";
  }
  // One decimal, halves rounded away from zero; value * 10 is exact in double precision.
  auto tenths = static_cast<int64_t>(std::floor(static_cast<double>(value) * 10.0 + 0.5));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + suffix;
}
