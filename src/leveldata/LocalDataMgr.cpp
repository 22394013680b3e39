/*
 * Loads the language, map, cue and table-skin files into per-game tables and answers lookups on
 * them, next to a few pure formulas for rewards, ball colours and ball numbers. Init fills the
 * tables through one shared load step and then cross-checks the cue rewards; until it has run,
 * lookups find empty tables. All state sits in one State object fetched from the current game
 * context. Text, cue and skin lookups fall back to a default and log each unknown value once,
 * while map lookups return none. Language and aim-line aid come from callbacks that are asked
 * again on each call.
 */
#include "leveldata/LocalDataMgr.h"

#include <algorithm>

#include "leveldata/ConfigReader.h"
#include "platform/store/Device.h"
#include "platform/store/GameContext.h"
#include "platform/store/Log.h"
#include "platform/store/ResourceStore.h"

namespace {

const char* const kLanguageFile = "Json/LanguageConfig";
const char* const kNormalMapFile = "Json/NormalMapConfig";
const char* const kHeroMapFile = "Json/HeroMapConfig";
const char* const kClubsFile = "Json/ClubsConfig";
const char* const kTableFile = "Json/TableConfig";

/// Crown chests: crowns needed and the cue given.
const KeyValue kCrownChests[] = {{3, 14}, {7, 16}, {12, 18}, {18, 22}, {25, 26}, {35, 27},
                                 {50, 28}};

}  // namespace

// Resolves the State anew on each call, so the tables, flags and callbacks used are those of
// whichever game context is current at that moment.
LocalDataMgr::State& LocalDataMgr::S() { return plat::GameContext::Current().Get<State>(); }

const std::string& LocalDataMgr::DeviceModel() { return S().deviceModel; }

// Keeps the message as well as logging it, so that GetInitProblems can return it later. Repeats
// are not filtered here, unlike in LogOnce.
void LocalDataMgr::Problem(const std::string& msg) {
  plat::Log::Error(msg);
  S().initProblems.push_back(msg);
}

// The set insert reports whether the key was new, so a repeated key logs nothing until Reset
// empties the set. Callers prefix the key with the kind of lookup ("cue 3", "table 3"), which
// keeps equal ids of different tables apart.
void LocalDataMgr::LogOnce(const std::string& key, const std::string& msg) {
  if (S().loggedOnce.insert(key).second) plat::Log::Error(msg);
}

void LocalDataMgr::Init() {
  if (S().isInit) return;
  // Set before any file is read, so a failed load is not retried on the next call; only Reset
  // allows another attempt.
  S().isInit = true;

  S().deviceModel = plat::Device::Model();
  if (S().deviceModel == PreviewOffDeviceModel) S().trajectoryPreviewAllowed = false;

  // Each file is read on its own: a missing or broken one leaves only its own table empty.
  auto load = [](const char* file, auto read, auto add) {
    auto text = plat::ResourceStore::LoadText(file);
    if (!text) {
      Problem("config \"" + std::string(file) + "\": file not found");
      return;
    }
    auto result = read(*text, file);
    // Problems and records are handled independently: a file with some bad entries still
    // contributes the records its reader returned.
    for (auto& msg : result.problems) Problem(msg);
    for (auto& record : result.records) add(record);
  };
  load(kLanguageFile, ConfigReader::ReadLanguage,
       [](LanguageConfig& c) { S().languageConfigDict.Add(c.ID, c); });
  // Normal and hero maps share one reader that also needs the kind; these wrappers bind it, giving
  // the two-argument form that load calls.
  auto readNormal = [](const std::string& t, const std::string& f) {
    return ConfigReader::ReadMaps(t, f, CheckpointType::Normal);
  };
  auto readHero = [](const std::string& t, const std::string& f) {
    return ConfigReader::ReadMaps(t, f, CheckpointType::Hero);
  };
  load(kNormalMapFile, readNormal, [](MapConfig& m) { S().normalMapCheckpointDict.Add(m.MapID, m); });
  load(kHeroMapFile, readHero, [](MapConfig& m) { S().heroMapCheckpointDict.Add(m.MapID, m); });
  load(kClubsFile, ConfigReader::ReadClubs,
       [](ClubsConfig& c) { S().clubsConfigDict.Add(c.ClubsID, c); });
  load(kTableFile, ConfigReader::ReadTables, [](TableConfig& t) { S().tableConfigList.push_back(t); });
  S().crownChestList.assign(std::begin(kCrownChests), std::end(kCrownChests));

  // Chests hand out cues, so every reward cue must be in the cue table.
  if (!S().clubsConfigDict.Values().empty()) {
    // Skipped when the cue table is empty, since a missing cue file would otherwise add one more
    // problem per chest. The checks only report: the chest entry stays, and looking up its cue
    // later gives GetClubsConfig's fallback.
    for (const KeyValue& chest : S().crownChestList)
      if (!S().clubsConfigDict.Contains(chest.Value))
        Problem("config \"" + std::string(kClubsFile) + "\": ClubsID: no entry for cue " +
                std::to_string(chest.Value) + " of the " + std::to_string(chest.Key) +
                "-crown chest");
    for (const MapConfig& m : S().heroMapCheckpointDict.Values())
      if (!S().clubsConfigDict.Contains(m.ChestReward.Value))
        Problem("config \"" + std::string(kHeroMapFile) + "\": map " + std::to_string(m.MapID) +
                ": ChestReward.Value: no cue " + std::to_string(m.ChestReward.Value) +
                " in the cue table");
  }
}

bool LocalDataMgr::IsInit() { return S().isInit; }

const std::vector<std::string>& LocalDataMgr::GetInitProblems() { return S().initProblems; }

// Clears what Init builds up, but leaves the two callbacks in place, so they need not be set
// again. The device model also stays until the next Init overwrites it.
void LocalDataMgr::Reset() {
  S().languageConfigDict.Clear();
  S().normalMapCheckpointDict.Clear();
  S().heroMapCheckpointDict.Clear();
  S().clubsConfigDict.Clear();
  S().tableConfigList.clear();
  S().crownChestList.clear();
  S().initProblems.clear();
  S().loggedOnce.clear();
  // Must be restored here because Init only ever switches the flag off.
  S().trajectoryPreviewAllowed = true;
  S().isInit = false;
}

bool LocalDataMgr::IsTrajectoryPreviewAllowed() { return S().trajectoryPreviewAllowed; }

void LocalDataMgr::SetLengtheningLineSource(std::function<bool()> source) {
  S().lengtheningLineSource = std::move(source);
}

float LocalDataMgr::GetAuxiliaryLineMaxDistance() {
  // The callback is tested first because calling an empty std::function throws; without one the
  // distance is 3.
  return S().lengtheningLineSource && S().lengtheningLineSource() ? 9.f : 3.f;
}

int64_t LocalDataMgr::GetComboReward(int checkpoint, int combo) {
  // 64-bit arithmetic gives the same values as the 32-bit formula without its overflow.
  int64_t step = checkpoint <= 100 ? 10 : 100;
  // Capping at 200 holds the reward at 200 per count: level 201 uncapped would give 200 / 100 + 1
  // = 3, so 300.
  int64_t c = static_cast<int64_t>(std::min(checkpoint, 200)) - 1;
  // The integer division picks the level band. Level 35 with combo 3: c = 34, 34 / 10 + 1 = 4, so
  // 10 * 3 * 4 = 120. Level 150 with combo 3: 149 / 100 + 1 = 2, so 100 * 3 * 2 = 600.
  return step * combo * (c / step + 1);
}

int64_t LocalDataMgr::GetAreaBaseReward(int checkpoint, int ringIndex) {
  int64_t base = ringIndex == 0 ? 100 : ringIndex == 1 ? 50 : ringIndex == 2 ? 25 : 0;
  int64_t c = static_cast<int64_t>(std::min(checkpoint, 100)) - 1;
  // Level 35, ring 1: 34 / 10 + 1 = 4, so 50 * 4 = 200. From level 91 on the factor stays at 10,
  // because the level is capped at 100.
  return base * (c / 10 + 1);
}

// Type is tested before colour, so the black and cue balls get their fixed colour whatever `color`
// holds.
plat::Color LocalDataMgr::GetBallColor(BallType type, BallColor color) {
  if (type == BallType::Black8) return {0, 0, 0, 1};
  if (type == BallType::Main) return {1, 1, 1, 1};
  switch (color) {
    case BallColor::Yellow: return {0.75f, 0.63f, 0.24f, 1};
    case BallColor::Blue: return {0.11f, 0.47f, 0.78f, 1};
    case BallColor::Red: return {0.68f, 0.14f, 0.17f, 1};
    case BallColor::Purple: return {0.34f, 0.15f, 0.67f, 1};
    case BallColor::Orange: return {0.85f, 0.34f, 0.17f, 1};
    case BallColor::Green: return {0.11f, 0.44f, 0.22f, 1};
    case BallColor::Brown: return {0.36f, 0.27f, 0.18f, 1};
    default: return {0, 0, 0, 0};
  }
}

// Uses the numeric values of BallColor directly, so renumbering that enum changes the painted
// numbers. A colour of value 3 gives 3 as a solid and 3 + 8 = 11 as a stripe.
int LocalDataMgr::GetBallNumber(BallType ballType, BallColor ballColor) {
  switch (ballType) {
    case BallType::Main: return 0;
    case BallType::Pure: return static_cast<int>(ballColor);
    case BallType::Flower: return static_cast<int>(ballColor) + 8;
    case BallType::Black8: return 8;
    default: return -1;
  }
}

void LocalDataMgr::SetLanguageSource(std::function<int()> source) {
  S().languageSource = std::move(source);
}

int LocalDataMgr::GetLanguage() { return S().languageSource ? S().languageSource() : 0; }

std::string LocalDataMgr::GetLanguageText(int id) { return GetLanguageText(id, GetLanguage()); }

std::string LocalDataMgr::GetLanguageText(int id, int language) {
  // This range check also protects the `texts` array below, which is indexed by `language`.
  if (language < 0 || language > 2) {
    LogOnce("language " + std::to_string(language),
            "LocalDataMgr.GetLanguageText: unknown language " + std::to_string(language) +
                "; using Chinese");
    language = 0;
  }
  const LanguageConfig* c = S().languageConfigDict.Find(id);
  if (!c) {
    LogOnce("text " + std::to_string(id),
            "LocalDataMgr.GetLanguageText: no text " + std::to_string(id));
    return "";
  }
  // The order must match the language numbers: 0 Chinese, 1 English, 2 Portuguese.
  const std::string* texts[] = {&c->Chinese, &c->English, &c->Portuguese};
  if (!texts[language]->empty()) return *texts[language];
  LogOnce("text " + std::to_string(id) + "/" + std::to_string(language),
          "LocalDataMgr.GetLanguageText: text " + std::to_string(id) +
              " has no translation for language " + std::to_string(language));
  // The result can still be empty when both the English and the Chinese text are.
  return !c->English.empty() ? c->English : c->Chinese;
}

const std::vector<LanguageConfig>& LocalDataMgr::GetLanguageConfig() {
  return S().languageConfigDict.Values();
}

std::optional<MapConfig> LocalDataMgr::GetMapConfig(CheckpointType type, int mapID) {
  // Stays null for a kind other than Normal or Hero, which then gives none, just as an unknown id
  // does.
  const MapConfig* m = nullptr;
  if (type == CheckpointType::Normal) m = S().normalMapCheckpointDict.Find(mapID);
  if (type == CheckpointType::Hero) m = S().heroMapCheckpointDict.Find(mapID);
  if (!m) return std::nullopt;
  return *m;
}

const std::vector<MapConfig>& LocalDataMgr::GetMapConfig(CheckpointType type) {
  return type == CheckpointType::Normal ? S().normalMapCheckpointDict.Values()
                                        : S().heroMapCheckpointDict.Values();
}

std::vector<ClubsConfig> LocalDataMgr::GetClubsConfig() { return S().clubsConfigDict.Values(); }

ClubsConfig LocalDataMgr::GetClubsConfig(int clubsId) {
  if (const ClubsConfig* c = S().clubsConfigDict.Find(clubsId)) return *c;
  const ClubsConfig* fallback = S().clubsConfigDict.Find(0);
  // Reached only when cue 0 is absent too; an empty table leaves the fallback null and yields a
  // default-built record.
  if (!fallback && !S().clubsConfigDict.Values().empty()) fallback = &S().clubsConfigDict.Values().front();
  LogOnce("cue " + std::to_string(clubsId),
          "LocalDataMgr.GetClubsConfig: no cue " + std::to_string(clubsId) + "; using " +
              (fallback ? "cue " + std::to_string(fallback->ClubsID) : "an empty cue record"));
  return fallback ? *fallback : ClubsConfig{};
}

bool LocalDataMgr::HasClubsConfig(int clubsId) { return S().clubsConfigDict.Contains(clubsId); }

const std::vector<TableConfig>& LocalDataMgr::GetTableConfig() { return S().tableConfigList; }

TableConfig LocalDataMgr::GetTableConfig(int tableId) {
  // A linear scan in file order, so the first of several skins sharing an id wins.
  for (const TableConfig& t : S().tableConfigList)
    if (t.TableID == tableId) return t;
  const TableConfig* fallback = S().tableConfigList.empty() ? nullptr : &S().tableConfigList.front();
  LogOnce("table " + std::to_string(tableId),
          "LocalDataMgr.GetTableConfig: no table skin " + std::to_string(tableId) + "; using " +
              (fallback ? "skin " + std::to_string(fallback->TableID) : "an empty skin record"));
  return fallback ? *fallback : TableConfig{};
}

const std::vector<KeyValue>& LocalDataMgr::GetCrownChestConfig() { return S().crownChestList; }
