#pragma once
// The loading caption's letters hop one after another, every few seconds.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace plat {
class RectTransform;
}

/// Every `interval` seconds a wave runs through `textList`: each letter rises 25 units in
/// 0.18 s and falls back in 0.18 s, the next one starting 0.1 s later. The first wave starts
/// 0.1 s after the caption is shown.
class LoadingAnimation : public plat::Component {
 public:
  std::vector<std::weak_ptr<plat::RectTransform>> textList;
  float interval = 2;
  float timeCount = 0;

  void OnEnable() override;
  void Update() override;

 private:
  plat::Routine Wave();
};
