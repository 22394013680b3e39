#pragma once
// One star condition of a hero level: its sentence with ball and pocket icons, and its star.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/EventMgr.h"
#include "leveldata/BallBagType.h"
#include "leveldata/CheckpointCond.h"
#include "platform/core/Component.h"

namespace plat {
class GameObject;
class Image;
class RectTransform;
}  // namespace plat

/// The sentence is laid out left to right in `container`: text pieces, and an icon where the
/// language text puts "#BALL" (the condition's ball) or "#BAG" (its first pocket). The star is
/// lit when the condition is complete. Rebuilt at once when the language changes while shown.
class CheckpointCondSlot : public plat::Component {
 public:
  std::optional<CheckpointCond> cond;
  std::weak_ptr<plat::Image> starImage;
  std::weak_ptr<plat::RectTransform> container;
  /// The pieces made for the current text, in order.
  std::vector<std::weak_ptr<plat::GameObject>> goList;
  /// Size of the text pieces.
  double fontSize = 34;

  /// Makes a row under `parent`, `width` wide, centred at `pos` (hidden until Init).
  static CheckpointCondSlot* Create(plat::GameObject* parent, double width, double y);

  /// Shows `c`: its star, its sentence, then the row.
  void Init(const CheckpointCond& c);
  /// Rebuilds the sentence's pieces in the player's language.
  void UpdateUI_Text();
  void Hide();
  plat::GameObject* CreateText(const std::string& info);
  plat::GameObject* CreateBallIcon(int ballNumber);
  /// The icon of pocket `type`; none (any pocket) shows a side pocket's plain round icon.
  plat::GameObject* CreateBallBag(std::optional<BallBagType> type);
  /// The sentence as shown, icons as their names in brackets (tests, logs).
  std::string Shown() const;

  void OnEnable() override;
  void OnDisable() override;
  void Event_SetLanguage(const EventPayload&);

 private:
  void ClearPieces();
  /// The size the current sentence is set in.
  double size_ = 34;
};
