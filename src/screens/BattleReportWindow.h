#pragma once
// The results of a won normal level: level, gold, best combo and crown; collect the gold.
#include <cstdint>
#include <memory>

#include "screens/WindowBase.h"

namespace plat {
class CanvasGroup;
class GameObject;
class Renderer;
class Text;
}  // namespace plat

/// Opened when a normal level is won. Collecting (or watching an advertisement for three times
/// the gold) adds the level's gold once, clears the level and returns to the title.
class BattleReportWindow : public WindowBase {
 public:
  std::weak_ptr<plat::CanvasGroup> cg_crown;
  std::weak_ptr<plat::Text> text_checkpoint, text_totleGold, text_combo;
  /// The level's gold, captured when the window is shown.
  int64_t totalGold = 0;

  static BattleReportWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  void OnBtn_Collect();
  /// The back key collects the gold, as the collect button does.
  void OnBack() override { OnBtn_Collect(); }
  void OnBtn_Ads();
  /// Hides the window (0.5 s), then shows the title.
  void Hide();
  using WindowBase::Hide;

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Clears the level behind the window (the play screen hides first).
  void LeaveLevel();
  /// True once this showing paid its gold.
  bool paid_ = false;
};
