#pragma once
// One entry of the replay browser: the level, the date, the outcome and the favourite heart.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "progress/VideoData.h"

namespace plat {
class GameObject;
class Renderer;
class Text;
class Toggle;
}  // namespace plat

/// Shows one stored replay with buttons to play it and to mark or unmark it as favourite.
class VideoSlot : public plat::Component {
 public:
  /// The replay shown (empty when the slot is cleared).
  std::weak_ptr<VideoData> videoData;
  std::weak_ptr<plat::Text> text_checkpoint;
  std::weak_ptr<plat::Text> text_time;
  /// Favourite mark.
  std::weak_ptr<plat::GameObject> go_heart;
  /// Crown earned (normal levels).
  std::weak_ptr<plat::Toggle> toggle_crown;
  /// Hero stars, in order.
  std::vector<std::weak_ptr<plat::Toggle>> toggle_starList;
  /// Shown for normal levels and for hero levels.
  std::weak_ptr<plat::GameObject> go_comboFrame;
  std::weak_ptr<plat::GameObject> go_heroFrame;

  /// The message shown for a replay whose physics this game cannot step (a language-table id).
  static constexpr int kUnplayableText = 20106;

  static VideoSlot* Create(plat::GameObject* parent, plat::Renderer* renderer, plat::Vec2 pos);

  /// "hh:mm  dd/MM/yyyy" with 12-hour hours (no morning/afternoon marker).
  static std::string FormatTime(const plat::DateTime& time);
  /// Keeps the replay and draws it.
  void Init(std::shared_ptr<VideoData> video);
  /// Forgets the replay, switches the crown and stars off, hides both frames, the heart and
  /// the slot.
  void Clear();
  /// Hides the browser and plays the replay; a replay with an unknown physics mark stays in
  /// the browser and the player is told it cannot be played.
  void OnBtn_Play();
  /// Unmarks a favourite (which deletes it); else marks it when the favourites have room,
  /// or tells the player they are full.
  void OnBtn_Collect();
};
