#pragma once
// The game's sound effects; a member's name is also its clip's file name under "Audio/SE/".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Sound effects. The numbered families are addressed by building the member name as text
/// ("collide_0" + n) and parsing it with ParseSE.
enum class SE : int32_t {
  none = 0,
  click_button = 1,
  popup_page = 2,
  circle_pop_up = 3,
  hitcusion = 4,
  fouls = 5,
  more_cue_clear = 6,
  one_cue_clear = 7,
  allcombo = 8,
  hero_win = 9,
  hero_lose = 10,
  bluecoin = 20,
  redcoin = 21,
  yellowcoin = 22,
  minus_energy = 23,
  getcoin = 24,
  get_star = 25,
  combo_1 = 40, combo_2, combo_3, combo_4, combo_5, combo_6,
  collide_01 = 50, collide_02, collide_03, collide_04, collide_05, collide_06, collide_07,
  collide_08,
  hit_01 = 60, hit_02, hit_03, hit_04, hit_05, hit_06, hit_07, hit_08,
  inpocket_01 = 70, inpocket_02, inpocket_03, inpocket_04, inpocket_05, inpocket_06, inpocket_07,
};

/// The member name of `se`; the decimal value as text for a value without a member.
std::string SEName(SE se);
/// The member spelled exactly `name`; nullopt for any other text.
std::optional<SE> ParseSE(std::string_view name);
/// Every member, `none` included, in value order.
const std::vector<SE>& AllSE();
/// True for the ball-against-ball sounds collide_01 ... collide_08.
constexpr bool IsCollideSE(SE se) {
  return se >= SE::collide_01 && se <= SE::collide_08;
}
