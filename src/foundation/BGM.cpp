/*
 * Converts music values to names and back by scanning one table, which also supplies the full
 * list.
 */
#include "foundation/BGM.h"

namespace {

struct Named {
  BGM bgm;
  const char* name;
};

// AllBGM returns the rows in this order, so they must stay sorted by value.
constexpr Named kNames[] = {
    {BGM::none, "none"},
    {BGM::bgm_lobby, "bgm_lobby"},
    {BGM::bgm_ingame, "bgm_ingame"},
    {BGM::bgm_video, "bgm_video"},
};

}  // namespace

std::string BGMName(BGM bgm) {
  for (const auto& n : kNames)
    if (n.bgm == bgm) return n.name;
  // A value of 7 gives "7", which ParseBGM does not read back.
  return std::to_string(static_cast<int32_t>(bgm));
}

std::optional<BGM> ParseBGM(std::string_view name) {
  for (const auto& n : kNames)
    if (name == n.name) return n.bgm;
  return std::nullopt;
}

const std::vector<BGM>& AllBGM() {
  static const std::vector<BGM> all = [] {
    std::vector<BGM> v;
    for (const auto& n : kNames) v.push_back(n.bgm);
    return v;
  }();
  return all;
}
