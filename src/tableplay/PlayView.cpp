#include "tableplay/PlayView.h"

#include "tableplay/HeadlessPlayView.h"

namespace {
std::shared_ptr<PlayView>& Installed() {
  static std::shared_ptr<PlayView> view;
  return view;
}
}  // namespace

PlayView& PlayView::Get() {
  static HeadlessPlayView headless;
  auto& v = Installed();
  return v ? *v : headless;
}

void PlayView::Set(std::shared_ptr<PlayView> view) { Installed() = std::move(view); }
