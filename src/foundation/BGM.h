#pragma once
// The game's music pieces; a member's name is also its clip's file name under "Audio/BGM/".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Background music. `none` has no clip, so requesting it silences the music.
enum class BGM : int32_t {
  none = 0,
  bgm_lobby = 1,
  bgm_ingame = 2,
  bgm_video = 3,
};

/// The member name of `bgm`; the decimal value as text for a value without a member.
std::string BGMName(BGM bgm);
/// The member spelled exactly `name`; nullopt for any other text.
std::optional<BGM> ParseBGM(std::string_view name);
/// Every member, `none` included, in value order.
const std::vector<BGM>& AllBGM();
