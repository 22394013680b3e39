/*
 * Turns configuration text into checked records. Each public reader supplies a check for its
 * record type to ReadList, which parses the array, drops entries that are unreadable or repeat an
 * id, and passes the others to the check, which may repair a record in place or reject it.
 * Problems are gathered as texts in the result, and bad JSON or a bad record does not throw. The
 * map and cue readers then look at the surviving records as a whole, so those rules see the table
 * after repairs and removals.
 */
#include "leveldata/ConfigReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "leveldata/LocalDataMgr.h"

namespace {

using Json = nlohmann::ordered_json;

/// Collects the problems of one entry, each prefixed with the file and the entry.
class EntryLog {
 public:
  EntryLog(std::vector<std::string>& out, std::string prefix)
      : out_(out), prefix_(std::move(prefix)) {}
  void Add(const std::string& field, const std::string& what) {
    out_.push_back(prefix_ + field + ": " + what);
  }

 private:
  std::vector<std::string>& out_;
  std::string prefix_;
};

std::string FilePrefix(const std::string& file) { return "config \"" + file + "\": "; }

/// The whole-number value of `key` in `obj`, if it has one.
std::optional<long long> WholeField(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_number()) return std::nullopt;
  // The parser stores non-negative integers as unsigned, so a value above LLONG_MAX is refused
  // here before the conversion could wrap it.
  if (it->is_number_unsigned())
    return it->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)
               ? std::nullopt
               : std::optional<long long>(it->get<long long>());
  if (!it->is_number_float()) return it->get<long long>();
  // A float is whole only inside the range of the integer it becomes (casting one outside it
  // is undefined).
  double d = it->get<double>();
  // The upper bound is exclusive because 2^63 is itself one past LLONG_MAX, while -2^63 fits. The
  // negated form also refuses NaN. 3.0 gives 3, 3.5 gives none.
  if (!(d >= -0x1p63 && d < 0x1p63) || std::trunc(d) != d) return std::nullopt;
  return static_cast<long long>(d);
}

/// Checks one record; returns false when the entry is to be left out.
template <class T>
using Checker = std::function<bool(T&, EntryLog&)>;

/// Reads a JSON array of records keyed by `idField`: unreadable entries and repeated ids are
/// reported and left out, the rest go through `check`.
template <class T>
ConfigReader::Result<T> ReadList(const std::string& text, const std::string& file,
                                 const char* idField, int32_t T::*id, const Checker<T>& check) {
  ConfigReader::Result<T> result;
  std::string prefix = FilePrefix(file);
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    result.problems.push_back(prefix + "empty file");
    return result;
  }
  Json root;
  try {
    root = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const std::exception& ex) {
    result.problems.push_back(prefix + "not JSON: " + ex.what());
    return result;
  }
  if (!root.is_array()) {
    result.problems.push_back(prefix + "expected a JSON array of records, got " +
                              root.type_name());
    return result;
  }
  // Set once the array is known, so an empty array counts as read although it yields no records.
  result.fileRead = true;
  std::map<long long, size_t> firstEntry;
  for (size_t i = 0; i < root.size(); ++i) {
    const Json& item = root[i];
    std::string entry = "entry " + std::to_string(i);
    // Used just to label the problems; the id that counts is the one vc_json::Read puts in the
    // record.
    auto idValue = item.is_object() ? WholeField(item, idField) : std::nullopt;
    if (idValue) entry += " (" + std::string(idField) + " " + std::to_string(*idValue) + ")";
    EntryLog log(result.problems, prefix + entry + ": ");
    if (!item.is_object()) {
      log.Add("record", std::string("expected an object, got ") + item.type_name());
      continue;
    }
    // Without this test an entry lacking the key would keep the record's initial id 0, which for
    // cues is the starter cue.
    if (!item.contains(idField)) {
      log.Add(idField, "missing; the entry is left out");
      continue;
    }
    T record{};
    try {
      vc_json::Read(item, record);
    } catch (const std::exception& ex) {
      std::string msg = ex.what();
      // The split needs a prefix without spaces: "Price: bad value" is logged under Price, while
      // in "bad value: 7" the space comes before the colon and the whole message goes under
      // "record".
      auto colon = msg.find(": ");
      // JsonRecord prefixes the key path; split it off so the field reads like the others.
      if (colon != std::string::npos && msg.find(' ') > colon)
        log.Add(msg.substr(0, colon), msg.substr(colon + 2) + "; the entry is left out");
      else
        log.Add("record", msg + "; the entry is left out");
      continue;
    }
    // The id is claimed before `check` runs, so an entry that check rejects still makes a later
    // one with the same id a duplicate.
    auto [it, fresh] = firstEntry.emplace(record.*id, i);
    if (!fresh) {
      log.Add(idField, "duplicate id " + std::to_string(record.*id) + " (first at entry " +
                           std::to_string(it->second) + "); the entry is left out");
      continue;
    }
    if (check(record, log)) result.records.push_back(std::move(record));
  }
  return result;
}

/// The markers a text must carry in every language: placeholders {n} and the icon markers.
std::multiset<std::string> Markers(const std::string& text) {
  static const std::regex marker(R"(\{[0-9]+\}|#BALL|#BAG)");
  // A multiset compares how often each marker occurs but not where: "{0} #BALL" matches "#BALL
  // {0}", whereas a text with "{0}" twice does not match one with a single "{0}".
  std::multiset<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), marker);
       it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

/// Reports a rating outside 0..MaxClubsMark and clamps it into that range.
void ClampMarks(int32_t& value, const char* field, EntryLog& log) {
  if (value >= 0 && value <= LocalDataMgr::MaxClubsMark) return;
  int32_t fixed = std::clamp(value, 0, LocalDataMgr::MaxClubsMark);
  log.Add(field, std::to_string(value) + " is outside the 0.." +
                     std::to_string(LocalDataMgr::MaxClubsMark) + " marks the shop shows; using " +
                     std::to_string(fixed));
  value = fixed;
}

}  // namespace

ConfigReader::Result<LanguageConfig> ConfigReader::ReadLanguage(const std::string& text,
                                                                const std::string& file) {
  // Only a negative id rejects the entry; empty texts and marker differences are reported and the
  // record stays as written.
  Checker<LanguageConfig> check = [](LanguageConfig& c, EntryLog& log) {
    if (c.ID < 0) {
      log.Add("ID", "negative id; the entry is left out");
      return false;
    }
    const std::pair<const char*, const std::string*> texts[] = {
        {"Chinese", &c.Chinese}, {"English", &c.English}, {"Portuguese", &c.Portuguese}};
    for (auto [name, value] : texts)
      if (value->empty()) log.Add(name, "empty text");
    // English is the yardstick unless it is empty, then Chinese. The language named in a problem
    // is the one that differs from this text, so a slip in the English shows up under the other
    // two.
    const std::string& base = c.English.empty() ? c.Chinese : c.English;
    auto reference = Markers(base);
    for (auto [name, value] : texts)
      if (!value->empty() && Markers(*value) != reference)
        log.Add(name, "its placeholders and markers differ from the other languages");
    return true;
  };
  return ReadList<LanguageConfig>(text, file, "ID", &LanguageConfig::ID, check);
}

ConfigReader::Result<MapConfig> ConfigReader::ReadMaps(const std::string& text,
                                                       const std::string& file,
                                                       CheckpointType kind) {
  // Shared by all maps of this call, because a level may sit on one map only. Once levels are
  // being claimed, a map is rejected only if it kept none, so a rejected map does not block a
  // level for a later one.
  std::set<int32_t> levelsSeen;
  Checker<MapConfig> check = [&](MapConfig& m, EntryLog& log) {
    if (m.MapID < 1) {
      log.Add("MapID", "maps are numbered from 1; the entry is left out");
      return false;
    }
    // A wrong kind is corrected to the file's kind rather than costing the whole map.
    if (m.CheckpointType != kind) {
      log.Add("CheckpointType", std::to_string(static_cast<int>(m.CheckpointType)) +
                                    " does not match this file's kind " +
                                    std::to_string(static_cast<int>(kind)));
      m.CheckpointType = kind;
    }
    if (m.Unlock < 0) {
      log.Add("Unlock", "negative; using 0");
      m.Unlock = 0;
    }
    if (m.MapID == 1 && m.Unlock != 0) {
      log.Add("Unlock", "the first map must be open from the start; using 0");
      m.Unlock = 0;
    }
    std::vector<int32_t> levels;
    for (size_t i = 0; i < m.CheckpointList.size(); ++i) {
      int32_t level = m.CheckpointList[i];
      std::string field = "CheckpointList[" + std::to_string(i) + "]";
      if (level < 1) {
        log.Add(field, "level " + std::to_string(level) + " is not a level number; left out");
      } else if (!levelsSeen.insert(level).second) {
        log.Add(field, "level " + std::to_string(level) + " is already on a map; left out");
      } else {
        levels.push_back(level);
      }
    }
    // From here on the map holds just the accepted levels, so the slot and star limits below count
    // those and not the list as written.
    m.CheckpointList = std::move(levels);
    if (m.CheckpointList.empty()) {
      log.Add("CheckpointList", "no levels; the entry is left out");
      return false;
    }
    // Positions are per page: 4 levels need 4 of them, 25 levels need 10.
    size_t pageSlots = std::min<size_t>(SlotsPerPage, m.CheckpointList.size());
    if (m.SlotPointList.size() > static_cast<size_t>(SlotsPerPage)) {
      log.Add("SlotPointList", std::to_string(m.SlotPointList.size()) +
                                   " positions for a page of " + std::to_string(SlotsPerPage) +
                                   " buttons; the extra ones are dropped");
      m.SlotPointList.resize(SlotsPerPage);
    } else if (m.SlotPointList.size() < pageSlots) {
      log.Add("SlotPointList", "only " + std::to_string(m.SlotPointList.size()) +
                                   " positions for " + std::to_string(pageSlots) + " buttons");
    }
    for (size_t i = 0; i < m.SlotPointList.size(); ++i) {
      const KeyValue& p = m.SlotPointList[i];
      // Points on the edge pass, such as (540, -960); one beyond it is reported and left
      // unchanged.
      if (std::abs(p.Key) > SlotPointMaxX || std::abs(p.Value) > SlotPointMaxY)
        log.Add("SlotPointList[" + std::to_string(i) + "]",
                "(" + std::to_string(p.Key) + ", " + std::to_string(p.Value) +
                    ") lies off the 1080 x 1920 screen");
    }
    if (kind == CheckpointType::Hero) {
      // Three stars a level: 8 levels allow a chest at 1 to 24 stars.
      int32_t maxStars = 3 * static_cast<int32_t>(m.CheckpointList.size());
      if (m.ChestReward.Key < 1 || m.ChestReward.Key > maxStars)
        log.Add("ChestReward.Key", std::to_string(m.ChestReward.Key) +
                                       " stars cannot be earned on this map (at most " +
                                       std::to_string(maxStars) + ")");
    }
    return true;
  };
  auto result = ReadList<MapConfig>(text, file, "MapID", &MapConfig::MapID, check);

  // Whole-table rules: maps follow one another, so are numbered 1, 2, ... and open in order.
  std::string prefix = FilePrefix(file);
  // Runs on the kept records, so a dropped entry shifts those behind it: with maps 1 and 3 left,
  // the second is expected to be 2. Both rules here only report; equal Unlock values on
  // neighbouring maps are accepted.
  for (size_t i = 0; i < result.records.size(); ++i) {
    const MapConfig& m = result.records[i];
    std::string entry = prefix + "map " + std::to_string(m.MapID) + ": ";
    if (m.MapID != static_cast<int32_t>(i + 1))
      result.problems.push_back(entry + "MapID: expected " + std::to_string(i + 1) +
                                " (maps are numbered 1, 2, 3, ... in file order)");
    if (i > 0 && m.Unlock < result.records[i - 1].Unlock)
      result.problems.push_back(entry + "Unlock: opens before the map in front of it");
  }
  return result;
}

ConfigReader::Result<ClubsConfig> ConfigReader::ReadClubs(const std::string& text,
                                                          const std::string& file) {
  Checker<ClubsConfig> check = [](ClubsConfig& c, EntryLog& log) {
    if (c.ClubsID < 0) {
      log.Add("ClubsID", "negative id; the entry is left out");
      return false;
    }
    if (c.Price < 0) {
      log.Add("Price", "negative price; using 0");
      c.Price = 0;
    }
    ClampMarks(c.Pow, "Pow", log);
    ClampMarks(c.Rotate, "Rotate", log);
    if (c.PlayAdsCount < 0) {
      log.Add("PlayAdsCount", "negative; using 0 (not offered for ads)");
      c.PlayAdsCount = 0;
    }
    int state = static_cast<int>(c.State);
    // The enum may hold a number outside its names after reading, so it is compared as an integer.
    // An unknown one becomes Not, which hides the cue but keeps its record.
    if (state < 0 || state > static_cast<int>(ClubsState::Not)) {
      log.Add("State", "unknown state " + std::to_string(state) + "; the cue is not listed");
      c.State = ClubsState::Not;
    }
    return true;
  };
  auto result = ReadList<ClubsConfig>(text, file, "ClubsID", &ClubsConfig::ClubsID, check);
  // Searched after the checks, so a starter cue that was left out for an error is missed here too.
  bool hasStarter = std::any_of(result.records.begin(), result.records.end(),
                                [](const ClubsConfig& c) { return c.ClubsID == 0; });
  // An unreadable file already has its own problem, so the missing starter is reported only for a
  // file that was an array.
  if (result.fileRead && !hasStarter)
    result.problems.push_back(FilePrefix(file) + "ClubsID: no entry for the starter cue 0");
  return result;
}

ConfigReader::Result<TableConfig> ConfigReader::ReadTables(const std::string& text,
                                                           const std::string& file) {
  Checker<TableConfig> check = [](TableConfig& t, EntryLog& log) {
    if (t.TableID < 1) {
      log.Add("TableID", "table skins are numbered from 1; the entry is left out");
      return false;
    }
    if (t.TableID > TableConfig::kMaxTableID) {
      log.Add("TableID", "table skins are numbered up to " +
                             std::to_string(TableConfig::kMaxTableID) + "; the entry is left out");
      return false;
    }
    if (t.Price < 0) {
      log.Add("Price", "negative price; using 0");
      t.Price = 0;
    }
    // A skin needs at least one ad, whereas for a cue 0 is valid and means no ad offer.
    if (t.PlayAdsCount < 1) {
      log.Add("PlayAdsCount", std::to_string(t.PlayAdsCount) + " ads; using 1");
      t.PlayAdsCount = 1;
    }
    return true;
  };
  return ReadList<TableConfig>(text, file, "TableID", &TableConfig::TableID, check);
}
