/*
 * Checks how records travel between C++ structs and JSON text: Tools::ToJson writes,
 * Tools::ToObject reads into an optional, and Tools::Clone copies. Sample holds one field of each
 * kind the tests need, with Pair nested in it as a value, in a list and behind a pointer, while
 * Wide stands for records with many fields. Filled() supplies a Sample that differs from the
 * defaults, so a field lost on the way shows up in the comparison. Tests for bad input also
 * capture the log, because a failed read must return no record and leave a line.
 */
#include "foundation/JsonRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Tools.h"
#include "support/LogCapture.h"

namespace {

// The fixed int32_t underlying type lets a Shade hold a number that has no enumerator, such as 99
// in AcceptedEdgeValues. It also sets the range: 4294967296 must be refused.
enum class Shade : int32_t { Pure = 0, Flower = 1, Black = 8 };

// The defaults are non-zero on purpose-built ground: a test can tell a member that kept its
// default from one that was zeroed.
struct Pair {
  int32_t Key = 1;
  double Value = 0.5;
  bool operator==(const Pair&) const = default;
};
VC_JSON_RECORD(Pair, Key, Value)

// Field names deliberately not alphabetical, so written order shows declaration order.
struct Sample {
  int32_t ID = 3;
  std::string Name = "default";
  int64_t Gold = 10;
  double PowDire_X = 0.25;
  float PowValue = 0.5f;
  bool IsOn = true;
  Shade Kind = Shade::Flower;
  plat::DateTime Time;
  std::vector<int32_t> Numbers{1, 2};
  std::vector<Pair> Pairs;
  Pair Single;
  // Unset and empty are different states here: unset is written as null, while [] reads back as a
  // present, empty list.
  std::optional<std::vector<Pair>> Maybe;
  std::shared_ptr<Pair> Shared;
  // Written by hand because shared_ptr compares addresses, and a record read back owns a new Pair.
  // Two Samples match when both pointers are empty or both pointees are equal. A field added to
  // Sample must be added here too, or the round-trip tests will not notice its loss.
  bool operator==(const Sample& o) const {
    return ID == o.ID && Name == o.Name && Gold == o.Gold && PowDire_X == o.PowDire_X &&
           PowValue == o.PowValue && IsOn == o.IsOn && Kind == o.Kind && Time == o.Time &&
           Numbers == o.Numbers && Pairs == o.Pairs && Single == o.Single && Maybe == o.Maybe &&
           (Shared ? o.Shared && *Shared == *o.Shared : !o.Shared);
  }
};
VC_JSON_RECORD(Sample, ID, Name, Gold, PowDire_X, PowValue, IsOn, Kind, Time, Numbers, Pairs,
               Single, Maybe, Shared)

// Large records (the level record has dozens of fields) map every field.
struct Wide {
  // Each default equals the number in its field's name, so the test can work out both key and
  // value from one counter.
  int32_t F01 = 1;
  int32_t F02 = 2;
  int32_t F03 = 3;
  int32_t F04 = 4;
  int32_t F05 = 5;
  int32_t F06 = 6;
  int32_t F07 = 7;
  int32_t F08 = 8;
  int32_t F09 = 9;
  int32_t F10 = 10;
  int32_t F11 = 11;
  int32_t F12 = 12;
  int32_t F13 = 13;
  int32_t F14 = 14;
  int32_t F15 = 15;
  int32_t F16 = 16;
  int32_t F17 = 17;
  int32_t F18 = 18;
  int32_t F19 = 19;
  int32_t F20 = 20;
  int32_t F21 = 21;
  int32_t F22 = 22;
  int32_t F23 = 23;
  int32_t F24 = 24;
  int32_t F25 = 25;
  int32_t F26 = 26;
  int32_t F27 = 27;
  int32_t F28 = 28;
  int32_t F29 = 29;
  int32_t F30 = 30;
  int32_t F31 = 31;
  int32_t F32 = 32;
  int32_t F33 = 33;
  int32_t F34 = 34;
  int32_t F35 = 35;
  int32_t F36 = 36;
  int32_t F37 = 37;
  int32_t F38 = 38;
  int32_t F39 = 39;
  int32_t F40 = 40;
  int32_t F41 = 41;
};
VC_JSON_RECORD(Wide,
               F01, F02, F03, F04, F05, F06, F07, F08, F09, F10, F11, F12, F13, F14, F15, F16,
               F17, F18, F19, F20, F21, F22, F23, F24, F25, F26, F27, F28, F29, F30, F31, F32,
               F33, F34, F35, F36, F37, F38, F39, F40, F41)

Sample Filled() {
  // All fields get a value other than their default. If one were left alone, a reader that skipped
  // it would still pass the round trip.
  Sample s;
  s.ID = -42;
  s.Name = "球桌 mesa ação";
  // Too large for 32 bits, so a narrowing step on either side would change it.
  s.Gold = 9'000'000'000'000;
  s.PowDire_X = -0.1234567890123;
  s.PowValue = 0.37f;
  s.IsOn = false;
  s.Kind = Shade::Black;
  s.Time = *plat::DateTime::FromParts(2024, 5, 6, 7, 8, 9, 1234567);
  // The default is {1, 2}; an empty list shows that reading [] replaces the default elements
  // rather than keeping them.
  s.Numbers = {};
  s.Pairs = {{5, 1e300}, {-7, -0.0}};
  s.Single = {9, 2.75};
  s.Maybe = std::vector<Pair>{{1, 1}};
  s.Shared = std::make_shared<Pair>(Pair{4, 4.5});
  return s;
}

TEST(JsonRecordTest, WritesFieldNamesInDeclarationOrderWithTheirJsonKinds) {
  Sample s;
  // The whole number 3 goes into a double and must come out as 3.0, which keeps its JSON kind a
  // float.
  s.Pairs = {{2, 3}};
  // The adjacent raw strings join into one line without spaces. The enumeration appears as its
  // number, and the unset optional and empty pointer appear as null instead of being left out.
  EXPECT_EQ(Tools::ToJson(s, false),
            R"({"ID":3,"Name":"default","Gold":10,"PowDire_X":0.25,"PowValue":0.5,"IsOn":true,)"
            R"("Kind":1,"Time":"0001-01-01T00:00:00","Numbers":[1,2],)"
            R"("Pairs":[{"Key":2,"Value":3.0}],)"
            R"("Single":{"Key":1,"Value":0.5},"Maybe":null,"Shared":null})");
}

TEST(JsonRecordTest, WideRecordMapsEveryFieldInOrder) {
  // ordered_json keeps the keys in the order of the text. The plain json type sorts them, which
  // would hide a wrong order.
  auto j = nlohmann::ordered_json::parse(Tools::ToJson(Wide{}, false));
  ASSERT_EQ(j.size(), 41u);
  int i = 1;
  for (auto& [key, value] : j.items()) {
    // Pads to two digits: 9 gives "F09" and 10 gives "F10".
    EXPECT_EQ(key, (i < 10 ? "F0" : "F") + std::to_string(i));
    EXPECT_EQ(value.get<int>(), i);
    ++i;
  }
  // Reads only the last field: F41 becomes -1, while its neighbour F40 keeps its default 40.
  auto back = Tools::ToObject<Wide>(R"({"F41":-1})", false);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->F41, -1);
  EXPECT_EQ(back->F40, 40);
}

TEST(JsonRecordTest, RoundTripsThroughPlainAndPackedText) {
  Sample s = Filled();
  // The flag has to be the same for writing and reading, since packed text is not JSON until it is
  // unpacked.
  for (bool packed : {false, true}) {
    auto back = Tools::ToObject<Sample>(Tools::ToJson(s, packed), packed);
    ASSERT_TRUE(back.has_value()) << packed;
    EXPECT_EQ(*back, s) << packed;
  }
}

TEST(JsonRecordTest, CloneIsDeep) {
  Sample s = Filled();
  Sample c = Tools::Clone(s);
  EXPECT_EQ(c, s);
  ASSERT_TRUE(c.Shared);
  // Equal content at a different address proves that the pointee was copied. The edits below then
  // confirm that neither the pointee nor the list elements are shared with the source.
  EXPECT_NE(c.Shared.get(), s.Shared.get());
  c.Shared->Key = 100;
  c.Pairs[0].Key = 100;
  EXPECT_EQ(s.Shared->Key, 4);
  EXPECT_EQ(s.Pairs[0].Key, 5);
}

TEST(JsonRecordTest, ListOfRecordsAtTheTopLevel) {
  std::vector<Sample> list = {Filled(), Sample{}};
  auto back = Tools::ToObject<std::vector<Sample>>(Tools::ToJson(list, true), true);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, list);
}

TEST(JsonRecordTest, MissingKeysKeepDefaultsAndUnknownKeysAreSkipped) {
  auto s = Tools::ToObject<Sample>(
      R"({"Name":"x","Unknown":[1,{"a":2}],"Single":{"Value":7}})", false);
  ASSERT_TRUE(s.has_value());
  Sample expected;
  expected.Name = "x";
  expected.Single.Value = 7;  // Single.Key keeps its default 1
  EXPECT_EQ(*s, expected);
  // An object without keys is still a valid record, with all fields at their defaults.
  EXPECT_EQ(*Tools::ToObject<Sample>("{}", false), Sample{});
}

TEST(JsonRecordTest, AcceptedEdgeValues) {
  auto s = Tools::ToObject<Sample>(
      R"({"ID":-2147483648,"Gold":9223372036854775807,"PowDire_X":7,"Kind":99,)"
      R"("Numbers":[2147483647, 4.0],"Name":null,"Pairs":null,"Single":null,"Maybe":[],)"
      R"("Time":"2020-01-02T03:04:05"})",
      false);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->ID, INT32_MIN);
  EXPECT_EQ(s->Gold, INT64_MAX);
  EXPECT_EQ(s->PowDire_X, 7.0);  // an integer is a fine double
  EXPECT_EQ(static_cast<int32_t>(s->Kind), 99);  // numbers without a name still read
  EXPECT_EQ(s->Numbers, (std::vector<int32_t>{INT32_MAX, 4}));  // a number without fraction
  EXPECT_EQ(s->Name, "");  // null into a plain string, list or record leaves it empty
  EXPECT_TRUE(s->Pairs.empty());
  // For a record, empty means its own defaults, Key 1 and Value 0.5, not zeros.
  EXPECT_EQ(s->Single, Pair{});
  ASSERT_TRUE(s->Maybe.has_value());
  EXPECT_TRUE(s->Maybe->empty());
  EXPECT_EQ(s->Time, *plat::DateTime::FromParts(2020, 1, 2, 3, 4, 5));
}

TEST(JsonRecordTest, WrongKindsFailAndTheLogNamesTheKey) {
  struct Case {
    const char* json;
    const char* key;  // expected in the log line
  };
  // The expected word depends on where reading fails. A bad member of a nested record is reported
  // under its own key, so the second Pair gives "Key", while a bad list element is reported under
  // the list's key. With no key to blame, the word is the type name or "parse".
  const std::vector<Case> cases = {
      {R"({"ID":"3"})", "ID"},                     // string for an integer
      {R"({"ID":1.5})", "ID"},                     // fraction for an integer
      {R"({"ID":2147483648})", "ID"},              // above int32
      {R"({"ID":-2147483649})", "ID"},             // below int32
      {R"({"ID":1e300})", "ID"},                   // huge value
      {R"({"ID":true})", "ID"},                    // bool for an integer
      {R"({"ID":null})", "ID"},                    // null for an integer
      {R"({"Gold":9223372036854775808})", "Gold"}, // above int64
      {R"({"Gold":9.3e18})", "Gold"},              // above int64, as a float
      {R"({"Kind":"Black"})", "Kind"},             // enumeration by name
      {R"({"Kind":4294967296})", "Kind"},          // enumeration above int32
      {R"({"IsOn":1})", "IsOn"},                   // number for bool
      {R"({"Name":5})", "Name"},                   // number for string
      {R"({"PowDire_X":"0.5"})", "PowDire_X"},     // string for double
      {R"({"PowValue":1e300})", "PowValue"},       // beyond float
      {R"({"Numbers":{"0":1}})", "Numbers"},       // object for a list
      {R"({"Numbers":[1,"2"]})", "Numbers"},       // bad element
      {R"({"Pairs":[{"Key":1},{"Key":"x"}]})", "Key"},
      {R"({"Single":[1,2]})", "Single"},           // list for a record
      {R"({"Time":"2020-13-01T00:00:00"})", "Time"},
      {R"({"Time":0})", "Time"},
      {R"([1,2])", "Sample"},                      // not an object at all
      {R"({"ID":3)", "parse"},                     // not JSON
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps a line logged by an earlier case from satisfying this one.
    testing_support::LogCapture log;
    EXPECT_FALSE(Tools::ToObject<Sample>(c.json, false).has_value()) << c.json;
    EXPECT_TRUE(log.Has({"ToObject", c.key})) << c.json;
  }
}

TEST(JsonRecordTest, NullTextGivesNoRecord) {
  // Null is accepted for some fields, but at the top level it means there is no record, even with
  // spaces around it.
  EXPECT_FALSE(Tools::ToObject<Sample>("null", false).has_value());
  EXPECT_FALSE(Tools::ToObject<Sample>(" null ", false).has_value());
}

TEST(JsonRecordTest, BadPackingGivesNoRecordAndALogLine) {
  // Each case fails at a different step of unpacking. The cut at 40 characters is a multiple of
  // four, so the text still passes as Base64 and the failure falls to bzip2.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not Base64", "this is not base64!"},
      {"Base64 but not bzip2", "aGVsbG8gd29ybGQ="},
      {"truncated bzip2", Tools::Compress(Tools::ToJson(Filled(), false)).substr(0, 40)},
  };
  for (const auto& [name, text] : cases) {
    testing_support::LogCapture log;
    EXPECT_FALSE(Tools::ToObject<Sample>(text, true).has_value()) << name;
    EXPECT_TRUE(log.Has({"ToObject"})) << name;
  }
}

TEST(JsonRecordTest, InvalidUtf8IsReplacedWhenWriting) {
  Sample s;
  // The bytes ff and fe never occur in UTF-8. The space after them also ends the hex escape.
  s.Name = "bad \xff\xfe text";
  std::string text;
  // By default, nlohmann's dump throws on invalid UTF-8, so writing has to ask for replacement
  // instead.
  ASSERT_NO_THROW(text = Tools::ToJson(s, false));
  auto back = Tools::ToObject<Sample>(text, false);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Name, "bad \xef\xbf\xbd\xef\xbf\xbd text");  // two U+FFFD
}

}  // namespace
