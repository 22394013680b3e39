#include "progress/SaveDataCheck.h"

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

template <class E>
void CheckEnum(E value, std::initializer_list<E> allowed, const std::string& path,
               Report& report) {
  for (E a : allowed)
    if (a == value) return;
  report.errors.push_back(path + ": " + std::to_string(static_cast<int64_t>(value)) +
                          " is not a known value");
}

void AtLeast(int64_t value, int64_t min, const std::string& path, Report& report) {
  if (value < min)
    report.errors.push_back(path + ": " + std::to_string(value) + " is below " +
                            std::to_string(min));
}

void CheckVolume(double v, const char* name, Report& report) {
  if (v < 0 || v > 1) {
    std::ostringstream os;
    os << name << ": " << v << " is outside 0..1";
    report.errors.push_back(os.str());
  }
}

void CheckKeyValues(const std::vector<KeyValue>& list, const std::string& name, int32_t maxValue,
                    Report& report) {
  std::set<int32_t> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = name + "[" + std::to_string(i) + "]";
    if (!seen.insert(list[i].Key).second)
      report.errors.push_back(at + ".Key: " + std::to_string(list[i].Key) + " appears twice");
    AtLeast(list[i].Value, 0, at + ".Value", report);
    if (list[i].Value > maxValue)
      report.errors.push_back(at + ".Value: " + std::to_string(list[i].Value) + " is above " +
                              std::to_string(maxValue));
  }
}

void CheckProfileValues(const UserData& u, Report& report) {
  AtLeast(u.Phy, 0, "Phy", report);
  AtLeast(u.Gold, 0, "Gold", report);
  AtLeast(u.Checkpoint, 0, "Checkpoint", report);
  AtLeast(u.MaxCollectVideoCount, 0, "MaxCollectVideoCount", report);
  AtLeast(u.LengtheningLine, 0, "LengtheningLine", report);
  AtLeast(u.RegretBall, 0, "RegretBall", report);
  AtLeast(u.MoveMainBall, 0, "MoveMainBall", report);
  CheckVolume(u.VolumeBGM, "VolumeBGM", report);
  CheckVolume(u.VolumeSE, "VolumeSE", report);
  CheckEnum(u.UILayoutType, {UILayoutType::Left, UILayoutType::Right}, "UILayoutType", report);
  CheckEnum(u.LanguageType,
            {LanguageType::Chinese, LanguageType::English, LanguageType::Portuguese},
            "LanguageType", report);
  for (size_t i = 0; i < u.GuideStepList.size(); ++i)
    CheckEnum(u.GuideStepList[i],
              {GuideStep::StartBall, GuideStep::SelectComboCheckpoint, GuideStep::SelectMap,
               GuideStep::SelectCheckpoint, GuideStep::SelectHeroCheckpoint, GuideStep::BuyTable,
               GuideStep::ClickBuyClubs, GuideStep::ClickUseClubs},
              "GuideStepList[" + std::to_string(i) + "]", report);
  for (size_t i = 0; i < u.AchievementList.size(); ++i)
    CheckEnum(u.AchievementList[i],
              {AchievementType::AnCrown, AchievementType::TargetRing_0,
               AchievementType::TargetRing_1, AchievementType::TargetRing_2,
               AchievementType::BarbBall, AchievementType::TurnOverBall,
               AchievementType::RelayBall, AchievementType::ManyBall, AchievementType::CaromBall},
              "AchievementList[" + std::to_string(i) + "]", report);
  CheckKeyValues(u.PassHeroCheckpointList, "PassHeroCheckpointList", 3, report);
  CheckKeyValues(u.SD_ClubsAdsPlayCountList, "SD_ClubsAdsPlayCountList", INT32_MAX, report);
  CheckKeyValues(u.SD_TableAdsPlayCountList, "SD_TableAdsPlayCountList", INT32_MAX, report);
}

void CheckBalls(const std::vector<Ball>& balls, const std::string& path, Report& report) {
  for (size_t i = 0; i < balls.size(); ++i) {
    std::string at = path + "[" + std::to_string(i) + "]";
    CheckEnum(balls[i].Type, {BallType::Main, BallType::Pure, BallType::Flower, BallType::Black8},
              at + ".Type", report);
    CheckEnum(balls[i].Color,
              {BallColor::None, BallColor::Yellow, BallColor::Blue, BallColor::Red,
               BallColor::Purple, BallColor::Orange, BallColor::Green, BallColor::Brown},
              at + ".Color", report);
  }
}

void CheckRound(const Round& r, const std::string& at, Report& report) {
  CheckEnum(r.TargetBallType,
            {BallType::None, BallType::Pure, BallType::Flower, BallType::Black8},
            at + ".TargetBallType", report);
  AtLeast(r.LastCombo, 0, at + ".LastCombo", report);
  CheckBalls(r.BallList, at + ".BallList", report);
  CheckBalls(r.LatentBallList, at + ".LatentBallList", report);
  CheckBalls(r.TargetBallDropList, at + ".TargetBallDropList", report);
  CheckBalls(r.ObstacleBallDropList, at + ".ObstacleBallDropList", report);
  if (int(r.AreaInto_0) + int(r.AreaInto_1) + int(r.AreaInto_2) > 1)
    report.notes.push_back(at + ": more than one landing ring is set");
  for (size_t c = 0; c < r.CondList.size(); ++c) {
    const auto& cond = r.CondList[c];
    std::string cat = at + ".CondList[" + std::to_string(c) + "]";
    if (cond.CondType < CheckpointCondType::None || cond.CondType > CheckpointCondType::CaromBall)
      report.errors.push_back(cat + ".CondType: " +
                              std::to_string(static_cast<int>(cond.CondType)) +
                              " is not a known value");
    if (cond.SubType < CheckpointCondSubType::None || cond.SubType > CheckpointCondSubType::AllBall)
      report.errors.push_back(cat + ".SubType: " + std::to_string(static_cast<int>(cond.SubType)) +
                              " is not a known value");
  }
}

void CheckReplayValues(const std::vector<std::shared_ptr<VideoData>>& list, Report& report) {
  if (list.size() > static_cast<size_t>(LocalDataMgr::VideoMaxCount))
    report.notes.push_back("the list holds " + std::to_string(list.size()) +
                           " replays; new ones will push out the oldest");
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = "[" + std::to_string(i) + "]";
    if (!list[i]) {
      report.notes.push_back(at + ": null entry, dropped on reading");
      continue;
    }
    const VideoData& v = *list[i];
    CheckEnum(v.CheckpointType, {CheckpointType::Normal, CheckpointType::Hero},
              at + ".CheckpointType", report);
    AtLeast(v.StarCount, 0, at + ".StarCount", report);
    for (size_t r = 0; r < v.RoundList.size(); ++r)
      CheckRound(v.RoundList[r], at + ".RoundList[" + std::to_string(r) + "]", report);
  }
}

}  // namespace

std::optional<SaveDataCheck::Kind> SaveDataCheck::KindOfKey(const std::string& key) {
  if (key == UserDataMgr::Key()) return Kind::Profile;
  if (key == VideoDataMgr::VideoKey() || key == VideoDataMgr::CollectKey()) return Kind::Replays;
  return std::nullopt;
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
