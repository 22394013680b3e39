#pragma once
// The longer-aim-line icon: an intro played once, then a loop.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace plat {
class Image;
struct Sprite;
}  // namespace plat

/// Every `interval` seconds shows the next intro sprite of `spriteList`; after the last one it
/// switches to looping through `spriteList2`. Hiding it rewinds, so the intro plays again.
class LengtheningLineEffect : public plat::Component {
 public:
  std::weak_ptr<plat::Image> image;
  float interval = 0.06f;
  std::vector<std::shared_ptr<plat::Sprite>> spriteList, spriteList2;
  float timeCount = 0;
  int index = 0, index2 = 0;
  bool isOn = false;

  void Update() override;
  void OnDisable() override;

 private:
  void ShowSprite(const std::shared_ptr<plat::Sprite>& s);
};
