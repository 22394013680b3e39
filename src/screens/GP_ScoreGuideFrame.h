#pragma once
// What the landing area's three rings pay on the loaded level.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace plat {
class GameObject;
class Text;
}  // namespace plat

/// Writes the rings' rewards each time it is shown.
class GP_ScoreGuideFrame : public plat::Component {
 public:
  std::weak_ptr<plat::Text> text_0, text_1, text_2;

  /// A small plate under `parent`, anchored to its bottom edge at `pos` (hidden).
  static GP_ScoreGuideFrame* Create(plat::GameObject* parent, plat::Vec2 pos);
  void OnEnable() override;
};
