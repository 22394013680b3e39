/*
 * Chooses the view table play talks to: the one held by the current game context, or one shared
 * headless view while that pointer is null.
 */
#include "tableplay/PlayView.h"

#include "platform/store/GameContext.h"
#include "tableplay/HeadlessPlayView.h"

namespace {
// The running game's view.
struct InstalledView {
  std::shared_ptr<PlayView> view;
};
std::shared_ptr<PlayView>& Installed() {
  return plat::GameContext::Current().Get<InstalledView>().view;
}
}  // namespace

PlayView& PlayView::Get() {
  static HeadlessPlayView headless;
  auto& v = Installed();
  return v ? *v : headless;
}

void PlayView::Set(std::shared_ptr<PlayView> view) { Installed() = std::move(view); }
