#include "progress/UserDataMgr.h"

#include <algorithm>
#include <memory>

#include "foundation/EventMgr.h"
#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/store/GameContext.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "progress/ProfileView.h"
#include "progress/SaveDataCheck.h"
#include "progress/SaveSlot.h"

namespace {

// One game's profile.
struct Profile {
  ::UserData data;
};
Profile& CurrentProfile() { return plat::GameContext::Current().Get<Profile>(); }

void ShowEffect(int effectId, int64_t count) { ProfileView::Get().ShowEffect(effectId, count); }

void AppEvent(const char* name, int32_t checkpointId) {
  ProfileView::Get().AppEvent(name, checkpointId);
}

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

KeyValue* FindKey(std::vector<KeyValue>& list, int32_t key) {
  for (auto& kv : list)
    if (kv.Key == key) return &kv;
  return nullptr;
}

int32_t ValueOf(const std::vector<KeyValue>& list, int32_t key) {
  for (auto& kv : list)
    if (kv.Key == key) return kv.Value;
  return 0;
}

}  // namespace

::UserData& UserDataMgr::UserData() { return CurrentProfile().data; }


void UserDataMgr::Load() {
  plat::Log::Info("载入存档");
  // Texts follow the profile's language from now on.
  LocalDataMgr::SetLanguageSource([] { return static_cast<int>(UserData().LanguageType); });
  ::UserData loaded;
  auto read = SaveSlot::Read<::UserData>(plat::PrefStore::Main(), Key(), loaded,
                                         &SaveDataCheck::MendProfile);
  if (read == SaveSlot::ReadResult::Loaded || read == SaveSlot::ReadResult::Mended) {
    UserData() = std::move(loaded);
    return;
  }
  UserData() = NewProfile();
  Save();
}

void UserDataMgr::Save() { SaveSlot::Write(plat::PrefStore::Main(), Key(), UserData()); }

::UserData UserDataMgr::NewProfile() {
  ::UserData data;
  data.PlayerID = 10000;
  data.Name = "None";
  data.Phy = 20;
  data.Gold = 110;
  data.Assistant = 2;
  data.LengtheningLine = 2;
  data.RegretBall = 2;
  data.MoveMainBall = 2;
  data.SD_CreateTime = Tools::GetNowTme();
  data.MaxCollectVideoCount = 10;
  data.ClubsList.push_back(0);
  data.LanguageType = LanguageFor(plat::Device::Language());
  return data;
}

::LanguageType UserDataMgr::LanguageFor(plat::SystemLanguage language) {
  switch (language) {
    case plat::SystemLanguage::Chinese:
    case plat::SystemLanguage::ChineseSimplified:
    case plat::SystemLanguage::ChineseTraditional:
      return ::LanguageType::Chinese;
    case plat::SystemLanguage::Portuguese:
      return ::LanguageType::Portuguese;
    default:
      return ::LanguageType::English;
  }
}

void UserDataMgr::AddGold(int64_t count, bool showEffect) {
  UserData().Gold = Tools::SaturatingAdd(UserData().Gold, count);
  EventMgr::Tigger<GameEvent::UO_AddGold>(count);
  Save();
  if (count > 0 && showEffect) ShowEffect(10007, count);
}

void UserDataMgr::AddPhy(int32_t count) {
  UserData().Phy = Tools::SaturatingAdd(UserData().Phy, count);
  EventMgr::Tigger<GameEvent::UO_AddPhy>(count);
  Save();
  if (count < 0) ShowEffect(10008, count);
}

void UserDataMgr::AddAid(int32_t& count, int32_t delta, const char* name) {
  count = Tools::SaturatingAdd(count, delta);
  if (count < 0) {
    plat::Log::Warning(std::string("UserDataMgr: ") + name +
                       " would go below 0; kept at 0");
    count = 0;
  }
  Save();
}

void UserDataMgr::AddLengtheningLineCount(int32_t count) {
  AddAid(UserData().LengtheningLine, count, "LengtheningLine");
  EventMgr::Tigger<GameEvent::UO_AddLengtheningLineCount>(count);
  if (count > 0) ShowEffect(10009, count);
}

void UserDataMgr::AddRegretBallCount(int32_t count) {
  AddAid(UserData().RegretBall, count, "RegretBall");
  EventMgr::Tigger<GameEvent::UO_AddRegretBallCount>(count);
  if (count > 0) ShowEffect(10010, count);
}

void UserDataMgr::AddMoveMainBall(int32_t count) {
  AddAid(UserData().MoveMainBall, count, "MoveMainBall");
  EventMgr::Tigger<GameEvent::UO_AddMoveMainBall>(count);
  if (count > 0) ShowEffect(10011, count);
}

bool UserDataMgr::UseAid(int32_t& count, int32_t& used, const char* name) {
  if (count <= 0) {
    plat::Log::Warning(std::string("UserDataMgr: no ") + name + " left; the use is refused");
    return false;
  }
  count -= 1;
  used = Tools::SaturatingAdd(used, 1);
  Save();
  return true;
}

bool UserDataMgr::UseLengtheningLine() {
  if (!UseAid(UserData().LengtheningLine, UserData().SD_UseLengtheningLine, "LengtheningLine"))
    return false;
  EventMgr::Tigger<GameEvent::UO_UseLengtheningLine>();
  return true;
}

bool UserDataMgr::UseRegretBall() {
  if (!UseAid(UserData().RegretBall, UserData().SD_UseRegretBall, "RegretBall")) return false;
  EventMgr::Tigger<GameEvent::UO_UseRegretBall>();
  return true;
}

bool UserDataMgr::UseMoveMainBall() {
  if (!UseAid(UserData().MoveMainBall, UserData().SD_UseMoveMainBall, "MoveMainBall")) return false;
  EventMgr::Tigger<GameEvent::UO_UseMoveMainBall>();
  return true;
}

void UserDataMgr::PassCheckpoint(int32_t checkpoint, bool allCombo) {
  UserData().Checkpoint = std::max(UserData().Checkpoint, checkpoint);
  PassCheckpointParameter param{checkpoint, false};
  if (allCombo && !Contains(UserData().CrownIdList, checkpoint)) {
    UserData().CrownIdList.push_back(checkpoint);
    param.GetCrown = true;
  }
  EventMgr::Tigger<GameEvent::UO_PassCheckpoint>(std::make_shared<PassCheckpointParameter>(param));
  if (param.GetCrown) AppEvent("Get_Crown", checkpoint);
  Save();
}

void UserDataMgr::PassHeroCheckpoint(int32_t checkpoint, int32_t star) {
  bool raised = false;
  KeyValue* entry = FindKey(UserData().PassHeroCheckpointList, checkpoint);
  if (!entry) {
    UserData().PassHeroCheckpointList.push_back(KeyValue(checkpoint, star));
    entry = &UserData().PassHeroCheckpointList.back();
    raised = true;
  } else if (star > entry->Value) {
    entry->Value = star;
    raised = true;
  }
  KeyValue stored = *entry;
  Save();
  EventMgr::Tigger<GameEvent::UO_PassHeroCheckpoint>(std::make_shared<KeyValue>(stored));
  if (star == 3 && raised) AppEvent("Get_3Star", checkpoint);
}

void UserDataMgr::SetBGMVolume(double volume) {
  ProfileView::Get().SetBGMVolume(volume);
  UserData().VolumeBGM = volume;
  Save();
}

void UserDataMgr::SetSEVolume(double volume) {
  ProfileView::Get().SetSEVolume(volume);
  UserData().VolumeSE = volume;
  Save();
}

void UserDataMgr::SetNowAreaReward(int64_t gold) {
  UserData().NowAreaReward = gold;
  Save();
}

void UserDataMgr::SetLastReplyPhyTime(plat::DateTime time) {
  UserData().LastReplyPhyTime = time;
  Save();
}

void UserDataMgr::AddClubs(int32_t clubsId) {
  if (Contains(UserData().ClubsList, clubsId)) return;
  UserData().ClubsList.push_back(clubsId);
  Save();
  EventMgr::Tigger<GameEvent::UO_AddClubs>(clubsId);
}

void UserDataMgr::SelectClubs(int32_t clubsId) {
  UserData().NowClubs = clubsId;
  Save();
  EventMgr::Tigger<GameEvent::UO_SelectClubs>(clubsId);
}

void UserDataMgr::AddTableSkin(int32_t tableId) {
  if (Contains(UserData().TableSkinList, tableId)) return;
  UserData().TableSkinList.push_back(tableId);
  Save();
  EventMgr::Tigger<GameEvent::UO_AddTableSkin>(tableId);
}

void UserDataMgr::SelectTableSkin(int32_t tableId) {
  UserData().NowTableSkin = tableId;
  Save();
  EventMgr::Tigger<GameEvent::UO_SelectTableSkin>(tableId);
}

bool UserDataMgr::SaveOrRestore(const ::UserData& before, const char* what) {
  if (SaveSlot::Write(plat::PrefStore::Main(), Key(), UserData())) return true;
  plat::Log::Error(std::string("UserDataMgr: ") + what +
                   ": the profile could not be saved; nothing was changed");
  UserData() = before;
  plat::PrefStore::Main().SetString(Key(), Tools::ToJson(UserData(), true));
  return false;
}

bool UserDataMgr::BuyClubs(int32_t clubsId, int64_t price) {
  if (price < 0 || UserData().Gold < price || Contains(UserData().ClubsList, clubsId)) {
    plat::Log::Warning("UserDataMgr: cue " + std::to_string(clubsId) +
                       " not bought (owned already or not enough gold)");
    return false;
  }
  const ::UserData before = UserData();
  UserData().Gold -= price;
  UserData().ClubsList.push_back(clubsId);
  UserData().NowClubs = clubsId;
  if (!SaveOrRestore(before, "buying a cue")) return false;
  EventMgr::Tigger<GameEvent::UO_AddGold>(-price);
  EventMgr::Tigger<GameEvent::UO_AddClubs>(clubsId);
  EventMgr::Tigger<GameEvent::UO_SelectClubs>(clubsId);
  return true;
}

bool UserDataMgr::BuyTableSkin(int32_t tableId, int64_t price) {
  if (price < 0 || UserData().Gold < price || Contains(UserData().TableSkinList, tableId)) {
    plat::Log::Warning("UserDataMgr: table " + std::to_string(tableId) +
                       " not bought (owned already or not enough gold)");
    return false;
  }
  const ::UserData before = UserData();
  UserData().Gold -= price;
  UserData().TableSkinList.push_back(tableId);
  UserData().NowTableSkin = tableId;
  if (!SaveOrRestore(before, "buying a table")) return false;
  EventMgr::Tigger<GameEvent::UO_AddGold>(-price);
  EventMgr::Tigger<GameEvent::UO_AddTableSkin>(tableId);
  EventMgr::Tigger<GameEvent::UO_SelectTableSkin>(tableId);
  return true;
}

bool UserDataMgr::ClaimReward(std::vector<int32_t>& claimed, int32_t id, int32_t clubsId,
                              int64_t price, const char* what) {
  if (Contains(claimed, id)) {
    plat::Log::Warning(std::string("UserDataMgr: ") + what + " " + std::to_string(id) +
                       " was claimed before");
    return false;
  }
  const ::UserData before = UserData();
  const bool owned = Contains(UserData().ClubsList, clubsId);
  claimed.push_back(id);
  if (owned)
    UserData().Gold = Tools::SaturatingAdd(UserData().Gold, price);
  else
    UserData().ClubsList.push_back(clubsId);
  if (!SaveOrRestore(before, what)) return false;
  if (owned) {
    EventMgr::Tigger<GameEvent::UO_AddGold>(price);
    if (price > 0) ShowEffect(10007, price);
  } else {
    EventMgr::Tigger<GameEvent::UO_AddClubs>(clubsId);
  }
  return true;
}

bool UserDataMgr::ClaimCrownChestReward(int32_t key, int32_t clubsId, int64_t price) {
  return ClaimReward(UserData().ClaimCrownChestList, key, clubsId, price, "crown chest");
}

bool UserDataMgr::ClaimHeroChestReward(int32_t mapID, int32_t clubsId, int64_t price) {
  return ClaimReward(UserData().ClaimHeroChestList, mapID, clubsId, price, "star chest");
}

void UserDataMgr::AddMaxCollectionVideoCount() {
  UserData().MaxCollectVideoCount = Tools::SaturatingAdd(UserData().MaxCollectVideoCount, 1);
  Save();
  EventMgr::Tigger<GameEvent::UO_AddMaxCollectionVideoCount>();
}

void UserDataMgr::ClaimCrownChest(int32_t id) {
  UserData().ClaimCrownChestList.push_back(id);
  Save();
}

void UserDataMgr::ClaimHeroChest(int32_t id) {
  UserData().ClaimHeroChestList.push_back(id);
  Save();
}

void UserDataMgr::AddGuideStep(GuideStep step) {
  UserData().GuideStepList.push_back(step);
  Save();
  EventMgr::Tigger<GameEvent::UO_CompleteGuideStep>(step);
}

void UserDataMgr::SetUILayout(::UILayoutType type) {
  UserData().UILayoutType = type;
  Save();
  EventMgr::Tigger<GameEvent::UO_SetUILayout>(type);
}

void UserDataMgr::SetLanguage(::LanguageType type) {
  UserData().LanguageType = type;
  Save();
  EventMgr::Tigger<GameEvent::UO_SetLanguage>(type);
}

void UserDataMgr::SetWindow(int32_t width, int32_t height, bool fullscreen) {
  auto& u = UserData();
  if (u.WindowWidth == width && u.WindowHeight == height && u.WindowFullscreen == fullscreen)
    return;
  u.WindowWidth = width;
  u.WindowHeight = height;
  u.WindowFullscreen = fullscreen;
  Save();
}

void UserDataMgr::UnlockMap(std::vector<int32_t>& unlocked, int32_t mapID) {
  if (Contains(unlocked, mapID)) return;
  unlocked.push_back(mapID);
  // A map brings the table skin of the same number; it is selected without an event.
  if (!Contains(UserData().TableSkinList, mapID)) {
    UserData().TableSkinList.push_back(mapID);
    UserData().NowTableSkin = mapID;
  }
  Save();
}

void UserDataMgr::AddUnlockNormalMap(int32_t mapID) {
  UnlockMap(UserData().SD_UnlockNormalMapList, mapID);
}

void UserDataMgr::AddUnlockHeroMap(int32_t mapID) {
  UnlockMap(UserData().SD_UnlockHeroMapList, mapID);
}

void UserDataMgr::AddAdsPlayCount(std::vector<KeyValue>& list, int32_t id) {
  if (KeyValue* entry = FindKey(list, id))
    entry->Value = Tools::SaturatingAdd(entry->Value, 1);
  else
    list.push_back(KeyValue(id, 1));
  Save();
}

void UserDataMgr::AddClubsAdsPlayCount(int32_t clubsID) {
  AddAdsPlayCount(UserData().SD_ClubsAdsPlayCountList, clubsID);
  EventMgr::Tigger<GameEvent::UO_AddClubsAdsPlayCount>(clubsID);
}

void UserDataMgr::AddTableAdsPlayCount(int32_t tableID) {
  AddAdsPlayCount(UserData().SD_TableAdsPlayCountList, tableID);
  EventMgr::Tigger<GameEvent::UO_AddTableAdsPlayCount>(tableID);
}

void UserDataMgr::SetIntoNormalCheckpoint(int32_t id) {
  UserData().SD_IntoNormalCheckpoint = id;
  Save();
}

void UserDataMgr::SetIntoHeroCheckpoint(int32_t id) {
  UserData().SD_IntoHeroCheckpoint = id;
  Save();
}

void UserDataMgr::AddIntoCheckpointCount() {
  UserData().SD_IntoCheckpointCount = Tools::SaturatingAdd(UserData().SD_IntoCheckpointCount, 1);
  Save();
}

void UserDataMgr::AddCrownAnimation(int32_t checkpointID) {
  if (Contains(UserData().OT_CrownAnimation, checkpointID)) return;
  UserData().OT_CrownAnimation.push_back(checkpointID);
  Save();
  EventMgr::Tigger<GameEvent::UO_AddCrownAnimation>(checkpointID);
}

bool UserDataMgr::CheckGuideCanStart(GuideStep step, GuideStep preposition) {
  const auto& done = UserData().GuideStepList;
  if (Contains(done, step)) return false;
  return preposition == GuideStep::None || Contains(done, preposition);
}

int32_t UserDataMgr::GetMaxHeroCheckpointID() {
  const auto& list = UserData().PassHeroCheckpointList;
  return list.empty() ? 0 : list.back().Key;
}

int32_t UserDataMgr::GetHeroCheckpointStar(int32_t checkpoint) {
  return ValueOf(UserData().PassHeroCheckpointList, checkpoint);
}

int32_t UserDataMgr::GetClubsAdsPlayCount(int32_t clubsID) {
  return ValueOf(UserData().SD_ClubsAdsPlayCountList, clubsID);
}

int32_t UserDataMgr::GetTableAdsPlayCount(int32_t tableID) {
  return ValueOf(UserData().SD_TableAdsPlayCountList, tableID);
}

int32_t UserDataMgr::GetMaxMapID(CheckpointType type) {
  int32_t progress;
  if (type == CheckpointType::Normal)
    progress = UserData().Checkpoint;
  else if (type == CheckpointType::Hero)
    progress = GetMaxHeroCheckpointID();
  else
    return 0;
  const MapConfig* last = nullptr;
  for (const MapConfig& map : LocalDataMgr::GetMapConfig(type)) {
    if (map.Unlock > progress) return map.MapID - 1;
    last = &map;
  }
  return last ? last->MapID : 0;
}
