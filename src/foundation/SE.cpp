/*
 * Turns sound effect values into their text names and back through one table, which every function
 * here walks from the front. An enum member without a row would be written as its number, could
 * not be parsed and would be absent from the full list, so the enum and the table have to change
 * together. Row order is also the order of the list AllSE hands out.
 */
#include "foundation/SE.h"

namespace {

struct Named {
  SE se;
  const char* name;
};

// Member names in value order.
constexpr Named kNames[] = {
    {SE::none, "none"},
    {SE::click_button, "click_button"},
    {SE::popup_page, "popup_page"},
    {SE::circle_pop_up, "circle_pop_up"},
    {SE::hitcusion, "hitcusion"},
    {SE::fouls, "fouls"},
    {SE::more_cue_clear, "more_cue_clear"},
    {SE::one_cue_clear, "one_cue_clear"},
    {SE::allcombo, "allcombo"},
    {SE::hero_win, "hero_win"},
    {SE::hero_lose, "hero_lose"},
    {SE::bluecoin, "bluecoin"},
    {SE::redcoin, "redcoin"},
    {SE::yellowcoin, "yellowcoin"},
    {SE::minus_energy, "minus_energy"},
    {SE::getcoin, "getcoin"},
    {SE::get_star, "get_star"},
    {SE::combo_1, "combo_1"},
    {SE::combo_2, "combo_2"},
    {SE::combo_3, "combo_3"},
    {SE::combo_4, "combo_4"},
    {SE::combo_5, "combo_5"},
    {SE::combo_6, "combo_6"},
    {SE::collide_01, "collide_01"},
    {SE::collide_02, "collide_02"},
    {SE::collide_03, "collide_03"},
    {SE::collide_04, "collide_04"},
    {SE::collide_05, "collide_05"},
    {SE::collide_06, "collide_06"},
    {SE::collide_07, "collide_07"},
    {SE::collide_08, "collide_08"},
    {SE::hit_01, "hit_01"},
    {SE::hit_02, "hit_02"},
    {SE::hit_03, "hit_03"},
    {SE::hit_04, "hit_04"},
    {SE::hit_05, "hit_05"},
    {SE::hit_06, "hit_06"},
    {SE::hit_07, "hit_07"},
    {SE::hit_08, "hit_08"},
    {SE::inpocket_01, "inpocket_01"},
    {SE::inpocket_02, "inpocket_02"},
    {SE::inpocket_03, "inpocket_03"},
    {SE::inpocket_04, "inpocket_04"},
    {SE::inpocket_05, "inpocket_05"},
    {SE::inpocket_06, "inpocket_06"},
    {SE::inpocket_07, "inpocket_07"},
};

}  // namespace

// A value without a row, such as 11, comes back as "11"; ParseSE does not accept that text, so
// only named values survive the trip to text and back.
std::string SEName(SE se) {
  for (const auto& n : kNames)
    if (n.se == se) return n.name;
  return std::to_string(static_cast<int32_t>(se));
}

// Spelling must match in full: "collide_01" is found, while "collide_1" and "collide_09" give
// nullopt.
std::optional<SE> ParseSE(std::string_view name) {
  for (const auto& n : kNames)
    if (name == n.name) return n.se;
  return std::nullopt;
}

const std::vector<SE>& AllSE() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<SE> all = [] {
    std::vector<SE> v;
    for (const auto& n : kNames) v.push_back(n.se);
    return v;
  }();
  return all;
}
