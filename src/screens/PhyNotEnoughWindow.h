#pragma once
// Tells the player that a level needs energy, and offers energy for an advertisement.
#include "screens/WindowBase.h"

namespace plat {
class GameObject;
class Renderer;
}  // namespace plat

/// The no-energy window; the player enters the level again by hand afterwards.
class PhyNotEnoughWindow : public WindowBase {
 public:
  static PhyNotEnoughWindow* Create(plat::GameObject* canvas, plat::Renderer* renderer);
  void OnBtn_Close();
  void OnBack() override { OnBtn_Close(); }
  /// Three energy for an advertisement.
  void OnBtn_PlayAds();
};
