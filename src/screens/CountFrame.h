#pragma once
// The stock badge of one aid button.
#include <memory>

#include "platform/core/Component.h"

namespace plat {
class GameObject;
class Text;
}  // namespace plat

/// Shows how many of an aid are left, or an advertisement badge when none are.
class CountFrame : public plat::Component {
 public:
  std::weak_ptr<plat::Text> text_count;
  /// Badge with the stock, shown when there is some.
  std::weak_ptr<plat::GameObject> go_count;
  /// Badge showing that an advertisement will be offered, shown when there is none.
  std::weak_ptr<plat::GameObject> go_playAds;

  /// Writes `count` in decimal and shows the matching badge.
  void SetCount(int count);
};
