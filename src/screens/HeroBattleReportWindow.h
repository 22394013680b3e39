#pragma once
// The end of a hero level, won or lost: its stars and the way back, a retry or the next level.
#include <memory>
#include <vector>

#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class RectTransform;
class Renderer;
class Text;
}  // namespace plat
class CheckpointCondSlot;

/// Shown by Show(isWin). A lost level shows every condition star empty.
class HeroBattleReportWindow : public WindowBase {
 public:
  std::weak_ptr<plat::Text> text_checkpoint, text_result;
  std::weak_ptr<plat::GameObject> go_winFrame, go_lostFrame, go_btn_next;
  /// The three condition stars (earned ones lit).
  std::vector<std::weak_ptr<plat::Text>> starList;
  /// The level's condition rows, as the last shot left them (all failed on a loss).
  std::vector<std::weak_ptr<CheckpointCondSlot>> condSlotList;
  bool isWin = false;

  static HeroBattleReportWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);

  void Show(bool isWin);
  using WindowBase::Show;
  void OnBtn_Return();
  /// The back key returns, as the return button does.
  void OnBack() override { OnBtn_Return(); }
  void OnBtn_ResetPlay();
  void OnBtn_Next();
  /// Stars lit now (tests).
  int LitStars() const { return litStars_; }

 private:
  /// Retry (same id) or next (id + 1) through LevelEntry: one energy, reload on the play
  /// screen; the window stays when the level cannot be entered.
  void Replay(int id);
  int litStars_ = 0;
  /// The buttons' row in order (return, retry, next), centred on the ones shown.
  std::vector<std::weak_ptr<plat::RectTransform>> rowButtons_;
};
