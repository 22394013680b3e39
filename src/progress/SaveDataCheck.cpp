#include "progress/SaveDataCheck.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "foundation/JsonRecord.h"
#include "leveldata/LocalDataMgr.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"

namespace {

using Json = vc_json::Json;
using Report = SaveDataCheck::Report;

std::string Join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

/// The JSON nodes a reader message ("RoundList: [0]: Index: expected ...") names, walked from
/// the root: chain[0] is the root, the last entry the node at fault. `rest` is the message
/// without its path; `path` the path for display ("RoundList[0].Index").
struct Located {
  struct Step {
    Json* node;
    std::string key;  // the node's key in its object parent; empty in a list or at the root
  };
  std::vector<Step> chain;
  std::string path, rest;
};

Located Locate(Json& root, const std::string& message) {
  Located at;
  at.chain.push_back({&root, ""});
  std::string text = message;
  for (;;) {
    auto cut = text.find(": ");
    if (cut == std::string::npos) break;
    std::string seg = text.substr(0, cut);
    Json& cur = *at.chain.back().node;
    if (seg.size() > 2 && seg.front() == '[' && seg.back() == ']' && cur.is_array()) {
      size_t index = 0;
      auto [end, ec] = std::from_chars(seg.data() + 1, seg.data() + seg.size() - 1, index);
      if (ec != std::errc() || end != seg.data() + seg.size() - 1 || index >= cur.size()) break;
      at.chain.push_back({&cur[index], ""});
      at.path += seg;
    } else if (cur.is_object() && cur.contains(seg)) {
      at.chain.push_back({&cur[seg], seg});
      at.path = Join(at.path, seg);
    } else {
      break;
    }
    text = text.substr(cut + 2);
  }
  at.rest = text;
  return at;
}

/// Removes the node at fault so that reading can go on: a member is erased from its object;
/// a list element is first replaced by an empty object (a record element then reads as
/// defaults); when that fails too, the nearest enclosing member is erased. False when nothing
/// is left to remove.
bool RemoveFault(Located& at, bool again) {
  auto& chain = at.chain;
  if (chain.size() < 2) return false;
  if (!chain.back().key.empty()) {
    chain[chain.size() - 2].node->erase(chain.back().key);
    return true;
  }
  if (!again) {
    *chain.back().node = Json::object();
    return true;
  }
  for (size_t i = chain.size() - 1; i > 0; --i) {
    if (!chain[i].key.empty()) {
      chain[i - 1].node->erase(chain[i].key);
      return true;
    }
  }
  return false;
}

/// Reads `work` into T, reporting each failure and removing the member at fault until the
/// rest reads (so later checks still see every other member); false when the text as a whole
/// cannot be read. `work` is left as what was read.
template <class T>
bool ReadAll(Json& work, T& out, Report& report) {
  std::string lastPath = "\x01";
  for (int tries = 0; tries < 1000; ++tries) {
    try {
      T record{};
      vc_json::Read(work, record);
      out = std::move(record);
      return true;
    } catch (const JsonReadError& ex) {
      Located at = Locate(work, ex.what());
      bool again = at.path == lastPath;
      lastPath = at.path;
      if (!again)
        report.errors.push_back((at.path.empty() ? "(whole text)" : at.path) + ": " + at.rest);
      if (!RemoveFault(at, again)) return false;
    }
  }
  return false;
}

/// Members present in `given` but unknown to the record, and members the record has that
/// `given` lacks (they take their defaults), compared with the record written back.
void DiffMembers(const Json& given, const Json& known, const std::string& path, Report& report) {
  if (given.is_object() && known.is_object()) {
    for (auto& [key, value] : given.items())
      if (!known.contains(key))
        report.notes.push_back(Join(path, key) + ": unknown member, skipped");
    for (auto& [key, value] : known.items()) {
      if (!given.contains(key))
        report.notes.push_back(Join(path, key) + ": missing, takes its default " + value.dump());
      else
        DiffMembers(given[key], value, Join(path, key), report);
    }
  } else if (given.is_array() && known.is_array() && given.size() == known.size()) {
    for (size_t i = 0; i < given.size(); ++i)
      DiffMembers(given[i], known[i], path + "[" + std::to_string(i) + "]", report);
  }
}

template <class T>
Report CheckText(const std::string& text, T& out, void (*semantic)(const T&, Report&)) {
  Report report;
  Json parsed;
  try {
    parsed = Json::parse(text);
  } catch (const std::exception& ex) {
    report.errors.push_back(std::string("(whole text): not JSON: ") + ex.what());
    return report;
  }
  if (parsed.is_null()) {
    report.errors.push_back("(whole text): null holds no data");
    return report;
  }
  T record{};
  Json readable = parsed;
  if (!ReadAll(readable, record, report)) {
    if (report.errors.empty()) report.errors.push_back("(whole text): cannot be read");
    return report;
  }
  Json known;
  vc_json::Write(known, record);
  DiffMembers(parsed, known, "", report);
  semantic(record, report);
  if (report.ok()) out = std::move(record);
  return report;
}

/// Collects the mends of one record: each message names the member, the stored value and
/// what it became ("Gold: -5 is below 0, set to 0").
class Mends {
 public:
  std::vector<std::string> list;

  template <class N>
  void AtLeast(N& value, N min, const std::string& path) {
    if (value >= min) return;
    list.push_back(path + ": " + std::to_string(value) + " is below " + std::to_string(min) +
                   ", set to " + std::to_string(min));
    value = min;
  }
  template <class N>
  void AtMost(N& value, N max, const std::string& path) {
    if (value <= max) return;
    list.push_back(path + ": " + std::to_string(value) + " is above " + std::to_string(max) +
                   ", set to " + std::to_string(max));
    value = max;
  }
  void Volume(double& v, const char* name) {
    if (v >= 0 && v <= 1) return;
    double to = v < 0 ? 0 : 1;
    std::ostringstream os;
    os << name << ": " << v << " is outside 0..1, set to " << to;
    list.push_back(os.str());
    v = to;
  }
  /// An enumeration value outside `allowed` becomes `fallback`.
  template <class E>
  void Known(E& value, std::initializer_list<E> allowed, E fallback, const std::string& path) {
    if (IsKnown(value, allowed)) return;
    list.push_back(path + ": " + std::to_string(static_cast<int64_t>(value)) +
                   " is not a known value, set to " +
                   std::to_string(static_cast<int64_t>(fallback)));
    value = fallback;
  }
  /// List entries outside `allowed` are dropped.
  template <class E>
  void KnownEntries(std::vector<E>& values, std::initializer_list<E> allowed,
                    const std::string& path) {
    std::vector<E> kept;
    for (size_t i = 0; i < values.size(); ++i) {
      if (IsKnown(values[i], allowed)) {
        kept.push_back(values[i]);
        continue;
      }
      list.push_back(path + "[" + std::to_string(i) + "]: " +
                     std::to_string(static_cast<int64_t>(values[i])) +
                     " is not a known value, dropped");
    }
    values = std::move(kept);
  }
  /// One entry per value (later repeats dropped).
  void Unique(std::vector<int32_t>& values, const std::string& path) {
    std::set<int32_t> seen;
    std::vector<int32_t> kept;
    for (size_t i = 0; i < values.size(); ++i) {
      if (seen.insert(values[i]).second) {
        kept.push_back(values[i]);
        continue;
      }
      list.push_back(path + "[" + std::to_string(i) + "]: " + std::to_string(values[i]) +
                     " appears twice, dropped");
    }
    values = std::move(kept);
  }
  /// One entry per Key (later repeats dropped), each Value within 0..maxValue.
  void KeyValues(std::vector<KeyValue>& values, const std::string& name, int32_t maxValue) {
    std::set<int32_t> seen;
    std::vector<KeyValue> kept;
    for (size_t i = 0; i < values.size(); ++i) {
      std::string at = name + "[" + std::to_string(i) + "]";
      KeyValue kv = values[i];
      if (!seen.insert(kv.Key).second) {
        list.push_back(at + ".Key: " + std::to_string(kv.Key) + " appears twice, dropped");
        continue;
      }
      AtLeast(kv.Value, 0, at + ".Value");
      AtMost(kv.Value, maxValue, at + ".Value");
      kept.push_back(kv);
    }
    values = std::move(kept);
  }

 private:
  template <class E>
  static bool IsKnown(E value, std::initializer_list<E> allowed) {
    for (E a : allowed)
      if (a == value) return true;
    return false;
  }
};

void MendBalls(std::vector<Ball>& balls, const std::string& path, Mends& m) {
  for (size_t i = 0; i < balls.size(); ++i) {
    std::string at = path + "[" + std::to_string(i) + "]";
    m.Known(balls[i].Type, {BallType::Main, BallType::Pure, BallType::Flower, BallType::Black8},
            BallType::Main, at + ".Type");
    m.Known(balls[i].Color,
            {BallColor::None, BallColor::Yellow, BallColor::Blue, BallColor::Red,
             BallColor::Purple, BallColor::Orange, BallColor::Green, BallColor::Brown},
            BallColor::None, at + ".Color");
  }
}

void MendRound(Round& r, const std::string& at, Mends& m) {
  m.Known(r.TargetBallType, {BallType::None, BallType::Pure, BallType::Flower, BallType::Black8},
          BallType::None, at + ".TargetBallType");
  m.AtLeast(r.LastCombo, 0, at + ".LastCombo");
  MendBalls(r.BallList, at + ".BallList", m);
  MendBalls(r.LatentBallList, at + ".LatentBallList", m);
  MendBalls(r.TargetBallDropList, at + ".TargetBallDropList", m);
  MendBalls(r.ObstacleBallDropList, at + ".ObstacleBallDropList", m);
  for (size_t c = 0; c < r.CondList.size(); ++c) {
    auto& cond = r.CondList[c];
    std::string cat = at + ".CondList[" + std::to_string(c) + "]";
    if (cond.CondType < CheckpointCondType::None || cond.CondType > CheckpointCondType::CaromBall)
      m.Known(cond.CondType, {}, CheckpointCondType::None, cat + ".CondType");
    if (cond.SubType < CheckpointCondSubType::None || cond.SubType > CheckpointCondSubType::AllBall)
      m.Known(cond.SubType, {}, CheckpointCondSubType::None, cat + ".SubType");
  }
}

void CheckProfileValues(const UserData& u, Report& report) {
  UserData copy = u;
  for (auto& m : SaveDataCheck::MendProfile(copy)) report.errors.push_back(m);
}

void CheckReplayValues(const std::vector<std::shared_ptr<VideoData>>& list, Report& report) {
  if (list.size() > static_cast<size_t>(LocalDataMgr::VideoMaxCount))
    report.notes.push_back("the list holds " + std::to_string(list.size()) +
                           " replays; new ones will push out the oldest");
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = "[" + std::to_string(i) + "]";
    if (!list[i]) report.notes.push_back(at + ": null entry, dropped on reading");
    const VideoData& v = list[i] ? *list[i] : VideoData{};
    // Not mended: played at any other count the shots would come out differently.
    if (!v.PhysicsSubSteps.Known())
      report.errors.push_back(at + ".PhysicsSubSteps: not a sub-step count from 1 to " +
                              std::to_string(PhysicsMark::kMax) + " (read as " +
                              std::to_string(v.PhysicsSubSteps.subSteps) +
                              "); the game refuses to play this replay");
    for (size_t r = 0; r < v.RoundList.size(); ++r)
      if (int(v.RoundList[r].AreaInto_0) + int(v.RoundList[r].AreaInto_1) +
              int(v.RoundList[r].AreaInto_2) > 1)
        report.notes.push_back(at + ".RoundList[" + std::to_string(r) +
                               "]: more than one landing ring is set");
  }
  // Mends are made on copies: the list handed out on success is the list as stored.
  std::vector<std::shared_ptr<VideoData>> copy;
  for (auto& v : list) copy.push_back(v ? std::make_shared<VideoData>(*v) : nullptr);
  for (auto& m : SaveDataCheck::MendReplays(copy)) report.errors.push_back(m);
}

}  // namespace

std::optional<SaveDataCheck::Kind> SaveDataCheck::KindOfKey(const std::string& key) {
  if (key == UserDataMgr::Key()) return Kind::Profile;
  if (key == VideoDataMgr::VideoKey() || key == VideoDataMgr::CollectKey()) return Kind::Replays;
  return std::nullopt;
}

std::vector<std::string> SaveDataCheck::MendProfile(UserData& u) {
  Mends m;
  m.AtLeast(u.Phy, 0, "Phy");
  m.AtLeast(u.Gold, int64_t{0}, "Gold");
  m.AtLeast(u.Checkpoint, 0, "Checkpoint");
  m.AtLeast(u.MaxCollectVideoCount, 0, "MaxCollectVideoCount");
  m.AtLeast(u.LengtheningLine, 0, "LengtheningLine");
  m.AtLeast(u.RegretBall, 0, "RegretBall");
  m.AtLeast(u.MoveMainBall, 0, "MoveMainBall");
  m.Volume(u.VolumeBGM, "VolumeBGM");
  m.Volume(u.VolumeSE, "VolumeSE");
  m.Known(u.UILayoutType, {UILayoutType::Left, UILayoutType::Right}, UILayoutType::Left,
          "UILayoutType");
  m.Known(u.LanguageType, {LanguageType::Chinese, LanguageType::English, LanguageType::Portuguese},
          LanguageType::Chinese, "LanguageType");
  m.KnownEntries(u.GuideStepList,
                 {GuideStep::StartBall, GuideStep::SelectComboCheckpoint, GuideStep::SelectMap,
                  GuideStep::SelectCheckpoint, GuideStep::SelectHeroCheckpoint,
                  GuideStep::BuyTable, GuideStep::ClickBuyClubs, GuideStep::ClickUseClubs},
                 "GuideStepList");
  m.KnownEntries(u.AchievementList,
                 {AchievementType::AnCrown, AchievementType::TargetRing_0,
                  AchievementType::TargetRing_1, AchievementType::TargetRing_2,
                  AchievementType::BarbBall, AchievementType::TurnOverBall,
                  AchievementType::RelayBall, AchievementType::ManyBall,
                  AchievementType::CaromBall},
                 "AchievementList");
  // A level crowned twice would count twice towards the crown chests.
  m.Unique(u.CrownIdList, "CrownIdList");
  m.KeyValues(u.PassHeroCheckpointList, "PassHeroCheckpointList", 3);
  m.KeyValues(u.SD_ClubsAdsPlayCountList, "SD_ClubsAdsPlayCountList", INT32_MAX);
  m.KeyValues(u.SD_TableAdsPlayCountList, "SD_TableAdsPlayCountList", INT32_MAX);
  // Cues and skins are known from the configuration, once it is read.
  if (!LocalDataMgr::GetClubsConfig().empty() && !LocalDataMgr::HasClubsConfig(u.NowClubs)) {
    m.list.push_back("NowClubs: " + std::to_string(u.NowClubs) +
                     " is not a known cue, set to 0");
    u.NowClubs = 0;
  }
  // Skin 0 is the plain cloth a new profile starts with.
  const auto& skins = LocalDataMgr::GetTableConfig();
  if (!skins.empty() && u.NowTableSkin != 0 &&
      std::none_of(skins.begin(), skins.end(),
                   [&](const TableConfig& t) { return t.TableID == u.NowTableSkin; })) {
    m.list.push_back("NowTableSkin: " + std::to_string(u.NowTableSkin) +
                     " is not a known table skin, set to 0");
    u.NowTableSkin = 0;
  }
  return m.list;
}

std::vector<std::string> SaveDataCheck::MendReplays(
    std::vector<std::shared_ptr<VideoData>>& list) {
  Mends m;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    VideoData& v = *list[i];
    std::string at = "[" + std::to_string(i) + "]";
    m.Known(v.CheckpointType, {CheckpointType::Normal, CheckpointType::Hero},
            CheckpointType::Normal, at + ".CheckpointType");
    m.AtLeast(v.StarCount, 0, at + ".StarCount");
    for (size_t r = 0; r < v.RoundList.size(); ++r)
      MendRound(v.RoundList[r], at + ".RoundList[" + std::to_string(r) + "]", m);
  }
  return m.list;
}

SaveDataCheck::Report SaveDataCheck::CheckProfile(const std::string& json, UserData* out) {
  UserData record;
  Report report = CheckText<UserData>(json, record, &CheckProfileValues);
  if (report.ok() && out) *out = std::move(record);
  return report;
}

SaveDataCheck::Report SaveDataCheck::CheckReplays(const std::string& json,
                                                  std::vector<std::shared_ptr<VideoData>>* out) {
  std::vector<std::shared_ptr<VideoData>> list;
  Report report = CheckText<std::vector<std::shared_ptr<VideoData>>>(json, list,
                                                                     &CheckReplayValues);
  if (report.ok() && out) *out = std::move(list);
  return report;
}
