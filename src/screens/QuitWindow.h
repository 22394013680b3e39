#pragma once
// Asks whether to close the game (the back key on the title).
#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
}  // namespace plat

/// "Quit Velvet Cue?" with Quit and Stay; the back key again means Stay.
class QuitWindow : public WindowBase {
 public:
  static QuitWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);
  /// Asks the program to end after this frame.
  void OnBtn_Quit();
  void OnBtn_Stay();
};
