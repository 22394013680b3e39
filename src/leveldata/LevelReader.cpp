/*
 * Finds, checks and reads level files. Load builds the resource path from kind and number, fetches
 * the text and hands it to Parse, which runs Check and builds a Checkpoint only when that finds no
 * problem. Check walks the raw JSON with small helpers that add to one Problems list, so a single
 * pass can report many mistakes. CheckPlacement is a separate pass over a level already read, for
 * positions and overlaps. The known table layouts live in the current GameContext and must be set
 * before levels that use other layouts than the initial one are checked.
 */
#include "leveldata/LevelReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/store/GameContext.h"
#include "platform/store/Log.h"
#include "platform/store/ResourceStore.h"

namespace {

using Json = nlohmann::ordered_json;

/// The problems of one level text, each prefixed with the file name.
class Problems {
 public:
  explicit Problems(const std::string& name) : prefix_("level \"" + name + "\": ") {}
  void Add(const std::string& field, const std::string& what) {
    list.push_back(prefix_ + field + ": " + what);
  }
  void AddFile(const std::string& what) { list.push_back(prefix_ + what); }
  std::vector<std::string> list;

 private:
  std::string prefix_;
};

/// A short rendering of a JSON value for problem texts.
std::string Show(const Json& j) {
  // The replace handler keeps dump from throwing on invalid UTF-8, since this runs while a problem
  // is being reported. Longer renderings are cut to 37 bytes plus three dots, 40 in all.
  std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

/// Reads a JSON value as a 32-bit integer; reports anything else.
std::optional<int32_t> IntValue(const Json& v, const std::string& path, Problems& p) {
  // A float counts when it has no fraction: 3.0 is accepted as 3, 3.5 is refused.
  bool whole = v.is_number_integer() || v.is_number_unsigned() ||
               (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>());
  if (!whole) {
    p.Add(path, "expected a whole number, got " + Show(v));
    return std::nullopt;
  }
  // Every 32-bit integer is exact in a double, so the comparison is exact at both ends, and it
  // comes before the cast because casting an out-of-range double is undefined. 2147483647 passes,
  // 2147483648 does not.
  double d = v.get<double>();
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) {
    p.Add(path, Show(v) + " is out of range");
    return std::nullopt;
  }
  return static_cast<int32_t>(v.is_number_float() ? d : v.get<int64_t>());
}

/// Reads `obj[key]` as a 32-bit integer. Missing: none, reported only when `required`.
std::optional<int32_t> IntField(const Json& obj, const char* key, const std::string& path,
                                Problems& p, bool required = false) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) p.Add(path, "missing");
    return std::nullopt;
  }
  return IntValue(*it, path, p);
}

/// Checks that `obj[key]`, when present, is a position within the table's reach.
void CoordinateField(const Json& obj, const char* key, const std::string& path, Problems& p) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  if (!it->is_number()) {
    p.Add(path, "expected a number, got " + Show(*it));
    return;
  }
  double d = it->get<double>();
  if (!std::isfinite(d) || std::abs(d) > LevelReader::MaxCoordinate) {
    std::ostringstream range;
    range << -LevelReader::MaxCoordinate << ".." << LevelReader::MaxCoordinate;
    p.Add(path, Show(*it) + " is outside " + range.str());
  }
}

/// Checks that `obj[key]`, when present, is true or false.
void BoolField(const Json& obj, const char* key, const std::string& path, Problems& p) {
  auto it = obj.find(key);
  if (it != obj.end() && !it->is_boolean()) p.Add(path, "expected true or false, got " + Show(*it));
}

/// `obj[key]` as a list: none when missing or null (fine unless `required`), reported when
/// it is something else.
const Json* ListField(const Json& obj, const char* key, const std::string& path, Problems& p,
                      bool required) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) {
    if (required) p.Add(path, it == obj.end() ? "missing" : "null instead of a list");
    return nullptr;
  }
  if (!it->is_array()) {
    p.Add(path, "expected a list, got " + std::string(it->type_name()));
    return nullptr;
  }
  // Points into `obj`, so it stays valid only while that JSON value lives unchanged.
  return &*it;
}

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

/// Checks one ball; returns its kind when that is readable and known.
std::optional<BallType> CheckBall(const Json& b, const std::string& path, Problems& p) {
  if (!b.is_object()) {
    p.Add(path, "expected a ball object, got " + std::string(b.type_name()));
    return std::nullopt;
  }
  IntField(b, "ID", path + ".ID", p);
  // Missing keys keep a new ball's values: the cue ball's kind and no colour.
  bool typeOk = true, colorOk = true;
  int32_t type = 0, color = 0;
  // `contains` separates a missing key, which is fine, from an unreadable one: IntField returns
  // none for both.
  if (b.contains("Type")) {
    auto t = IntField(b, "Type", path + ".Type", p);
    typeOk = t.has_value();
    type = t.value_or(0);
  }
  if (b.contains("Color")) {
    auto c = IntField(b, "Color", path + ".Color", p);
    colorOk = c.has_value();
    color = c.value_or(0);
  }
  if (typeOk && !InRange(type, 0, 3)) {
    p.Add(path + ".Type", "unknown ball kind " + std::to_string(type));
    typeOk = false;
  }
  if (colorOk && !InRange(color, 0, 7)) {
    p.Add(path + ".Color", "unknown colour " + std::to_string(color));
    colorOk = false;
  }
  // Skipped when either part is already reported, to avoid a second message for one mistake. Type
  // 1 without a Color fails here, since colour 0 belongs to the cue ball and the black ball.
  if (typeOk && colorOk &&
      !LevelReader::IsKnownBall(static_cast<BallType>(type), static_cast<BallColor>(color)))
    p.Add(path + ".Color", "no ball of kind " + std::to_string(type) + " has colour " +
                               std::to_string(color));
  CoordinateField(b, "X", path + ".X", p);
  CoordinateField(b, "Z", path + ".Z", p);
  // The kind is returned even when the colour or a position was bad, because the caller counts cue
  // balls by kind alone.
  if (!typeOk) return std::nullopt;
  return static_cast<BallType>(type);
}

/// True when `text` is a decimal integer (an optional sign, digits, nothing else).
bool IsDecimal(const std::string& text, int& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars takes a minus but no plus, so a plus is stepped over by hand. It also skips no
  // blanks, and the final test needs every character used: "+5" gives 5, while "5 " and "+" are
  // refused.
  if (begin < end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return begin < end && ec == std::errc() && ptr == end;
}

// Checks one hero condition, reporting into `p`. The named ball and the Value are cross-checked
// only for the sub-kinds that use them, so a OneBall condition may leave Value null.
void CheckCond(const Json& c, const std::string& path, Problems& p) {
  if (!c.is_object()) {
    p.Add(path, "expected a condition object, got " + std::string(c.type_name()));
    return;
  }
  auto condType = IntField(c, "CondType", path + ".CondType", p);
  if (condType && !InRange(*condType, 0, 11))
    p.Add(path + ".CondType", "unknown condition " + std::to_string(*condType));
  auto subType = IntField(c, "SubType", path + ".SubType", p);
  if (subType && !InRange(*subType, 0, 5))
    p.Add(path + ".SubType", "unknown ball choice " + std::to_string(*subType));

  if (const Json* bags = ListField(c, "BagTypeList", path + ".BagTypeList", p, true)) {
    for (size_t i = 0; i < bags->size(); ++i) {
      std::string bagPath = path + ".BagTypeList[" + std::to_string(i) + "]";
      auto bag = IntValue((*bags)[i], bagPath, p);
      if (bag && !InRange(*bag, 1, 6)) p.Add(bagPath, "unknown pocket " + std::to_string(*bag));
    }
  }

  // The named ball matters only for OneBall; -2 marks an unreadable or unknown value.
  int32_t ballType = IntField(c, "BallType", path + ".BallType", p).value_or(-2);
  if (ballType != -2 && !InRange(ballType, -1, 3)) {
    p.Add(path + ".BallType", "unknown ball kind " + std::to_string(ballType));
    ballType = -2;
  }
  int32_t ballColor = IntField(c, "BallColor", path + ".BallColor", p).value_or(-2);
  if (ballColor != -2 && !InRange(ballColor, 0, 7)) {
    p.Add(path + ".BallColor", "unknown colour " + std::to_string(ballColor));
    ballColor = -2;
  }
  if (subType == static_cast<int32_t>(CheckpointCondSubType::OneBall) && ballType != -2 &&
      ballColor != -2) {
    auto t = static_cast<BallType>(ballType);
    // Main needs its own test because IsKnownBall accepts it with colour 0. Kind -1 passes the
    // range check above but fails here.
    if (t == BallType::Main || !LevelReader::IsKnownBall(t, static_cast<BallColor>(ballColor)))
      p.Add(path + ".BallColor", "the named ball (kind " + std::to_string(ballType) +
                                     ", colour " + std::to_string(ballColor) +
                                     ") is not an object ball");
  }

  auto value = c.find("Value");
  std::string valueText;
  if (value != c.end() && !value->is_null()) {
    if (value->is_string())
      valueText = value->get<std::string>();
    else
      p.Add(path + ".Value", "expected a text holding a number, got " + Show(*value));
  }
  // A missing or null Value leaves the text empty, which IsDecimal refuses, so AnyCount without a
  // count is reported. "3" passes; "0", "-1" and "3.5" do not.
  int count = 0;
  if (subType == static_cast<int32_t>(CheckpointCondSubType::AnyCount) &&
      (!IsDecimal(valueText, count) || count < 1))
    p.Add(path + ".Value", "\"" + valueText + "\" is not a count of at least 1");

  // Progress belongs to play: a file that carries some would start with stars given or lost.
  if (IntField(c, "Reach", path + ".Reach", p).value_or(0) != 0)
    p.Add(path + ".Reach", "progress in a level file; conditions start at 0");
  for (const char* flag : {"IsComplete", "IsFail"}) {
    BoolField(c, flag, path + "." + flag, p);
    auto it = c.find(flag);
    if (it != c.end() && it->is_boolean() && it->get<bool>())
      p.Add(path + "." + flag, "true in a level file; conditions start open");
  }
}

}  // namespace

std::string LevelReader::GetFolder(CheckpointType type) {
  // Normal shares the default branch, so an unlisted kind also leads to the normal folder.
  switch (type) {
    case CheckpointType::Hero: return "Json/CondPoint";
    case CheckpointType::Guide: return "Json/GuideCheckpoint";
    default: return "Json/Checkpoint";
  }
}

std::string LevelReader::GetPath(CheckpointType type, int id) {
  // Hero and 12 give "Json/CondPoint/Checkpoint_12".
  return GetFolder(type) + "/Checkpoint_" + std::to_string(id);
}

int LevelReader::Count(CheckpointType type) {
  return plat::ResourceStore::CountText(GetFolder(type));
}

std::set<int32_t>& LevelReader::TableLayouts() {
  // Kept in the current GameContext instead of a static variable; a fresh set holds layout 1 only.
  // The reference returned is writable, which SetTableLayouts uses to replace the whole set.
  struct Layouts {
    std::set<int32_t> known{1};
  };
  return plat::GameContext::Current().Get<Layouts>().known;
}

void LevelReader::SetTableLayouts(std::set<int32_t> layouts) { TableLayouts() = std::move(layouts); }

const std::set<int32_t>& LevelReader::GetTableLayouts() { return TableLayouts(); }

bool LevelReader::IsKnownBall(BallType type, BallColor color) {
  // Sixteen pairs pass: colour None for the cue ball and the black ball, colours 1 to 7 for Pure
  // and for Flower. BallType::None has no colour that passes.
  int c = static_cast<int>(color);
  switch (type) {
    case BallType::Main:
    case BallType::Black8: return color == BallColor::None;
    case BallType::Pure:
    case BallType::Flower: return c >= 1 && c <= 7;
    default: return false;
  }
}

std::vector<std::string> LevelReader::Check(const std::string& text, const std::string& name,
                                            const Expect& expect) {
  // An empty, unparsable or non-object text ends the check at once because no field can be looked
  // up. After that each step adds its problems and goes on, so the list covers the entire level.
  Problems p(name);
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    p.AddFile("empty file");
    return p.list;
  }
  Json root;
  try {
    root = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const std::exception& ex) {
    p.AddFile(std::string("not JSON: ") + ex.what());
    return p.list;
  }
  if (!root.is_object()) {
    p.AddFile(std::string("expected a level object, got ") + root.type_name());
    return p.list;
  }

  auto id = IntField(root, "ID", "ID", p);
  if (id && *id < 0) p.Add("ID", "negative level number " + std::to_string(*id));
  // A missing ID counts as 0, a new level's value, so it fails against an expected 5. An ID that
  // is present but unreadable was reported by IntField and is not reported twice.
  if (expect.id && id.value_or(0) != *expect.id && (id || !root.contains("ID")))
    p.Add("ID", std::to_string(id.value_or(0)) + " does not match the file's number " +
                    std::to_string(*expect.id));

  auto kind = IntField(root, "CheckpointType", "CheckpointType", p);
  // False only for a kind that is present but unreadable or, below, unknown; it stops the folder
  // comparison from adding a second problem. A missing kind counts as 0, Normal.
  bool kindKnown = !root.contains("CheckpointType") || kind.has_value();
  if (kind && !InRange(*kind, 0, 2)) {
    p.Add("CheckpointType", "unknown level kind " + std::to_string(*kind));
    kindKnown = false;
  }
  if (expect.type && kindKnown && kind.value_or(0) != static_cast<int32_t>(*expect.type))
    p.Add("CheckpointType", std::to_string(kind.value_or(0)) +
                                " does not match the folder's kind " +
                                std::to_string(static_cast<int>(*expect.type)));

  auto layout = IntField(root, "TableLayout", "TableLayout", p, true);
  if (layout && !TableLayouts().count(*layout)) {
    std::string known;
    for (int32_t l : TableLayouts()) known += (known.empty() ? "" : ", ") + std::to_string(l);
    p.Add("TableLayout", "unknown table layout " + std::to_string(*layout) + " (known: " +
                             known + ")");
  }

  if (const Json* balls = ListField(root, "BallList", "BallList", p, true)) {
    std::optional<size_t> cueBall;
    for (size_t i = 0; i < balls->size(); ++i) {
      std::string path = "BallList[" + std::to_string(i) + "]";
      // An empty optional differs from Main, so a ball of unreadable kind is passed over. A ball
      // without a Type counts as a cue ball, as CheckBall starts from kind 0.
      if (CheckBall((*balls)[i], path, p) != BallType::Main) continue;
      if (cueBall)
        p.Add(path + ".Type", "a second cue ball (the first is BallList[" +
                                  std::to_string(*cueBall) + "])");
      else
        cueBall = i;
    }
    if (!cueBall && !balls->empty()) p.Add("BallList", "no cue ball (a ball of Type 0)");
    if (balls->empty()) p.Add("BallList", "no balls; a level needs its cue ball");
  }
  const Json* latentList = nullptr;
  if (const Json* latent = ListField(root, "LatentBallList", "LatentBallList", p, false)) {
    latentList = latent;
    for (size_t i = 0; i < latent->size(); ++i) {
      std::string path = "LatentBallList[" + std::to_string(i) + "]";
      if (CheckBall((*latent)[i], path, p) == BallType::Main)
        p.Add(path + ".Type", "the cue ball cannot wait off the table");
    }
  }

  // Counted from the lists as written, so that a huge level is refused before anything else.
  size_t onTable = 0;
  if (auto it = root.find("BallList"); it != root.end() && it->is_array()) onTable = it->size();
  size_t waiting = latentList ? latentList->size() : 0;
  if (onTable + waiting > MaxBalls)
    p.Add(waiting ? "LatentBallList" : "BallList",
          std::to_string(onTable) + " balls on the table and " + std::to_string(waiting) +
              " waiting; a level holds at most " + std::to_string(MaxBalls));
  if (layout && TableLayouts().count(*layout) && onTable > Capacity(StandardBallArea))
    p.Add("BallList", std::to_string(onTable) + " balls cannot all lie on the cloth without "
                      "overlapping (at most " + std::to_string(Capacity(StandardBallArea)) + ")");

  BoolField(root, "InitFixedAreaPos", "InitFixedAreaPos", p);
  CoordinateField(root, "InitFixedAreaX", "InitFixedAreaX", p);
  CoordinateField(root, "InitFixedAreaZ", "InitFixedAreaZ", p);
  auto target = IntField(root, "InitTargetBallType", "InitTargetBallType", p);
  // 0 is refused as well, since the cue ball is not a target.
  if (target && *target != -1 && !InRange(*target, 1, 3))
    p.Add("InitTargetBallType", std::to_string(*target) + " is not a target kind (-1, 1, 2, 3)");

  if (const Json* conds = ListField(root, "CheckpointCondList", "CheckpointCondList", p, false)) {
    if (conds->size() > MaxConditions)
      p.Add("CheckpointCondList", std::to_string(conds->size()) +
                                      " conditions; a level has at most " +
                                      std::to_string(MaxConditions) + " stars");
    for (size_t i = 0; i < conds->size(); ++i)
      CheckCond((*conds)[i], "CheckpointCondList[" + std::to_string(i) + "]", p);
  }

  if (p.list.empty()) {
    // The field checks above cover the reader's rules; this catches anything they miss.
    try {
      // This level is a trial and is discarded; Parse reads its own.
      Checkpoint level;
      vc_json::Read(root, level);
    } catch (const std::exception& ex) {
      p.AddFile(ex.what());
    }
  }
  return p.list;
}

size_t LevelReader::Capacity(const plat::Rect& area) {
  // Unit discs with centres in a W × H rectangle lie inside a (W + 1) × (H + 1) one; no
  // packing of discs is denser than the hexagonal one (π / √12 of the plane).
  double discs = (area.width + 1) * (area.height + 1) * (M_PI / std::sqrt(12.0)) / (M_PI / 4);
  return discs > 0 ? static_cast<size_t>(discs) : 0;
}

// Reports balls off the cloth and balls that overlap; nothing is changed and nothing is logged.
// Waiting balls are held to the cloth too, but overlaps are looked for in BallList alone.
std::vector<std::string> LevelReader::CheckPlacement(const Checkpoint& level,
                                                     const std::string& name) {
  Problems p(name);
  const plat::Rect& a = StandardBallArea;
  auto place = [](const Ball& b) {
    std::ostringstream at;
    at << "(" << b.X << ", " << b.Z << ")";
    return at.str();
  };
  auto offCloth = [&](const std::vector<Ball>& balls, const char* list) {
    for (size_t i = 0; i < balls.size(); ++i) {
      const Ball& b = balls[i];
      // The area's y is its largest z and its height runs towards smaller z, so the z test goes
      // downwards from a.y. The edges count as on the cloth.
      if (b.X >= a.x && b.X <= a.x + a.width && b.Z <= a.y && b.Z >= a.y - a.height) continue;
      std::ostringstream what;
      what << place(b) << " is off the cloth (a ball's centre lies within x " << a.x << ".."
           << a.x + a.width << ", z " << a.y - a.height << ".." << a.y << ")";
      p.Add(std::string(list) + "[" + std::to_string(i) + "]", what.str());
    }
  };
  offCloth(level.BallList, "BallList");
  offCloth(level.LatentBallList, "LatentBallList");
  const auto& balls = level.BallList;
  // Each pair is visited once, with j behind i, and is reported under the ball that comes first.
  for (size_t i = 0; i < balls.size(); ++i)
    for (size_t j = i + 1; j < balls.size(); ++j) {
      double d = std::hypot(balls[i].X - balls[j].X, balls[i].Z - balls[j].Z);
      // Touching balls are exactly 1 apart; the small allowance lets rounding through. Centres at
      // (0, 0) and (0.5, 0.5) are about 0.71 apart and are reported.
      if (d >= 1 - 1e-9) continue;
      std::ostringstream what;
      what << place(balls[i]) << " overlaps BallList[" << j << "] " << place(balls[j]) << " ("
           << d << " apart; a ball is 1 wide)";
      p.Add("BallList[" + std::to_string(i) + "]", what.str());
    }
  return p.list;
}

std::optional<Checkpoint> LevelReader::Parse(const std::string& text, const std::string& name,
                                             const Expect& expect) {
  auto problems = Check(text, name, expect);
  for (const auto& msg : problems) plat::Log::Error(msg);
  if (!problems.empty()) return std::nullopt;
  Checkpoint level;
  // Check returns texts and no JSON, so the text is parsed again, with the same options. Check has
  // already parsed and read it inside try blocks, which is why none is needed here.
  vc_json::Read(Json::parse(text, nullptr, true, /*ignore_comments=*/true), level);
  // Replaces the IDs written in the file for BallList; waiting balls keep theirs.
  level.AssignBallIds();
  return level;
}

std::optional<Checkpoint> LevelReader::Load(CheckpointType type, int id) {
  std::string path = GetPath(type, id);
  auto text = plat::ResourceStore::LoadText(path);
  if (!text) {
    plat::Log::Error("level \"" + path + "\": file not found");
    return std::nullopt;
  }
  // Passing number and kind ties the content to its place: a file whose ID is 8 is refused when
  // level 7 is loaded.
  return Parse(*text, path, Expect{id, type});
}
