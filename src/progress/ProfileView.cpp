/*
 * Keeps the current view in the game context and falls back to a shared silent one, so callers use
 * the result of Get without a null test.
 */
#include "progress/ProfileView.h"

#include "platform/store/GameContext.h"

namespace {

// Shows and plays nothing.
class SilentProfileView : public ProfileView {
 public:
  void ShowEffect(int, int64_t) override {}
  void SetBGMVolume(double) override {}
  void SetSEVolume(double) override {}
  void AppEvent(const std::string&, int32_t) override {}
};

// The running game's view.
struct InstalledView {
  std::shared_ptr<ProfileView> view;
};

}  // namespace

ProfileView& ProfileView::Get() {
  static SilentProfileView silent;
  auto& v = plat::GameContext::Current().Get<InstalledView>().view;
  // The returned reference does not keep an installed view alive, so it should not be held across
  // a Set.
  return v ? *v : silent;
}

void ProfileView::Set(std::shared_ptr<ProfileView> view) {
  plat::GameContext::Current().Get<InstalledView>().view = std::move(view);
}
