#pragma once
// Mapping between stored records and their JSON text (nlohmann::ordered_json).
//
// Usage: after a record struct, at the same namespace scope, list its fields in declaration order:
//
//   struct KeyValue {
//     int32_t Key = 0;
//     int32_t Value = 0;
//   };
//   VC_JSON_RECORD(KeyValue, Key, Value)
//
// This defines to_json / from_json for nlohmann::ordered_json, so `ordered_json j = kv;` and
// `j.get<KeyValue>()` work, and Tools::ToJson / Tools::ToObject can store the record.
// Writing: one key per field, named exactly as the field, in the order listed.
// Reading: only the keys present are set (a missing key keeps the constructor's value); keys
// without a field are skipped; a value of the wrong kind throws JsonReadError naming the key.
//
// Field kinds: int32/int64 (and other integers), double/float, bool, std::string,
// enumerations (as their integer number), plat::DateTime (as its text form), std::vector<T>,
// nested records, and nullable values (std::optional<T>, std::shared_ptr<T>) written as null
// when empty. Reading is strict: an integer field accepts only a JSON integer (or a number
// without fraction) within the field's range; strings never convert to numbers.
// A null read into a non-nullable string, list or record field leaves it empty (default-made);
// a null read into a number, bool or enumeration field throws.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/DateTime.h"

/// Thrown when a JSON value cannot be read into a record field; the message names the key path.
class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace vc_json {

using Json = nlohmann::ordered_json;

/// Name of a JSON value's kind, for error messages.
inline const char* KindName(const Json& j) { return j.type_name(); }

[[noreturn]] inline void Fail(const std::string& what, const Json& j) {
  throw JsonReadError(what + ", got " + KindName(j));
}

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};

/// Reads a whole-number JSON value into an integer type, failing outside its range.
template <class I>
I ReadInteger(const Json& j) {
  using L = std::numeric_limits<I>;
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(L::max())) Fail("integer out of range", j);
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    int64_t s = j.get<int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (s < static_cast<int64_t>(L::min()) || s > static_cast<int64_t>(L::max()))
        Fail("integer out of range", j);
    } else {
      if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(L::max()))
        Fail("integer out of range", j);
    }
    return static_cast<I>(s);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::trunc(d) != d) throw JsonReadError("expected an integer, got " + j.dump());
    // Compare in double against bounds that are exactly representable (min and max + 1).
    double lo = static_cast<double>(L::min());
    double hiExclusive = std::ldexp(1.0, L::digits);
    if (d < lo || d >= hiExclusive) Fail("integer out of range", j);
    return static_cast<I>(d);
  }
  Fail("expected an integer", j);
}

/// The double nearest to the shortest decimal text of `f` (0.37f is written 0.37, not
/// 0.3700000047683716), as long as it reads back to the same float.
inline double ShortFloat(float f) {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = 0;
  std::from_chars(buf, end, d);  // locale-independent, unlike strtod
  return static_cast<float>(d) == f ? d : static_cast<double>(f);
}

template <class T> void Write(Json& j, const T& v);
template <class T> void Read(const Json& j, T& v);

template <class T>
void Write(Json& j, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    j = v;
  } else if constexpr (std::is_enum_v<T>) {
    j = static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_same_v<T, float>) {
    j = ShortFloat(v);
  } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
    j = v;
  } else if constexpr (std::is_same_v<T, std::string>) {
    j = v;
  } else if constexpr (std::is_same_v<T, plat::DateTime>) {
    j = v.ToText();
  } else if constexpr (IsOptional<T>::value || IsShared<T>::value) {
    if (v) Write(j, *v); else j = nullptr;
  } else if constexpr (IsVector<T>::value) {
    j = Json::array();
    for (const auto& e : v) {
      Json item;
      Write(item, e);
      j.push_back(std::move(item));
    }
  } else {
    to_json(j, v);  // a record (found by argument-dependent lookup)
  }
}

template <class T>
void Read(const Json& j, T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) Fail("expected true or false", j);
    v = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    v = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j));
  } else if constexpr (std::is_integral_v<T>) {
    v = ReadInteger<T>(j);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) Fail("expected a number", j);
    double d = j.get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      Fail("number out of range", j);
    v = static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) { v.clear(); return; }
    if (!j.is_string()) Fail("expected a string", j);
    v = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, plat::DateTime>) {
    if (!j.is_string()) Fail("expected a date-time text", j);
    auto t = plat::DateTime::Parse(j.get<std::string>());
    if (!t) throw JsonReadError("not a date-time: \"" + j.get<std::string>() + "\"");
    v = *t;
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) { v.reset(); return; }
    typename T::value_type inner{};
    Read(j, inner);
    v = std::move(inner);
  } else if constexpr (IsShared<T>::value) {
    if (j.is_null()) { v.reset(); return; }
    auto inner = std::make_shared<typename T::element_type>();
    Read(j, *inner);
    v = std::move(inner);
  } else if constexpr (IsVector<T>::value) {
    if (j.is_null()) { v.clear(); return; }
    if (!j.is_array()) Fail("expected a list", j);
    T out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type e{};
      try {
        Read(j[i], e);
      } catch (const JsonReadError& ex) {
        throw JsonReadError("[" + std::to_string(i) + "]: " + ex.what());
      }
      out.push_back(std::move(e));
    }
    v = std::move(out);
  } else {
    if (j.is_null()) { v = T{}; return; }
    from_json(j, v);  // a record (found by argument-dependent lookup)
  }
}

/// Writes one field under its own name.
template <class T>
void WriteField(Json& j, const char* key, const T& v) {
  Write(j[key], v);
}

/// Reads one field if its key is present; errors are prefixed with the key.
template <class T>
void ReadField(const Json& j, const char* key, T& v) {
  auto it = j.find(key);
  if (it == j.end()) return;
  try {
    Read(*it, v);
  } catch (const JsonReadError& ex) {
    throw JsonReadError(std::string(key) + ": " + ex.what());
  }
}

/// A record is read only from a JSON object.
inline void RequireObject(const Json& j, const char* type) {
  if (!j.is_object()) throw JsonReadError(std::string(type) + ": expected an object, got " +
                                          KindName(j));
}

}  // namespace vc_json

#define VC_JSON_WRITE_FIELD_(f) ::vc_json::WriteField(vc_j, #f, vc_t.f);
#define VC_JSON_READ_FIELD_(f) ::vc_json::ReadField(vc_j, #f, vc_t.f);

/// Defines to_json / from_json (nlohmann::ordered_json) for a record; see the top of this file.
/// Up to 63 fields (the expansion helper is nlohmann's).
#define VC_JSON_RECORD(Type, ...)                                                     \
  [[maybe_unused]] inline void to_json(::nlohmann::ordered_json& vc_j, const Type& vc_t) { \
    vc_j = ::nlohmann::ordered_json::object();                                        \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VC_JSON_WRITE_FIELD_, __VA_ARGS__))      \
  }                                                                                   \
  [[maybe_unused]] inline void from_json(const ::nlohmann::ordered_json& vc_j, Type& vc_t) { \
    ::vc_json::RequireObject(vc_j, #Type);                                            \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VC_JSON_READ_FIELD_, __VA_ARGS__))       \
  }
