#pragma once
// A reward text that bounces in and floats up while fading out.
#include <memory>
#include <string>

#include "presentation/UIEffectCtlBase.h"

namespace plat {
class CanvasGroup;
class Text;
}  // namespace plat

/// Shows its text, grows in with a bounce over 0.7 s, rises 150 units and fades out over 3 s;
/// when the rise ends it calls back and ends.
class UIEffect_Text : public UIEffectCtlBase {
 public:
  std::weak_ptr<plat::CanvasGroup> cg;
  std::weak_ptr<plat::Text> text_content;

  void Play(const std::string& content);
  void Update() override {}
};
