#pragma once
// A scene with one screen-space canvas at 1080×1920, so one UI unit is one pixel.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

struct UiFixture : ::testing::Test {
  plat::Engine engine;
  plat::Scene* scene = engine.CreateScene("Main", false);
  plat::UiSystem& ui = scene->System<plat::UiSystem>();
  plat::UiBuilder build{*scene, nullptr};
  plat::Canvas* canvas = build.MakeCanvas("Canvas");
  plat::GameObject* root = &canvas->gameObject();

  /// Screen pixel of a UI point measured from the canvas centre (y up).
  static plat::Vec2 At(double x, double y) { return {540 + x, 960 - y}; }
  void Click(plat::Vec2 p) {
    ui.Dispatch(plat::InputEvent::Down(p));
    ui.Dispatch(plat::InputEvent::Up(p));
  }
  void Drag(plat::Vec2 from, plat::Vec2 to, int steps = 8) {
    ui.Dispatch(plat::InputEvent::Down(from));
    for (int i = 1; i <= steps; ++i) {
      ui.Dispatch(plat::InputEvent::Move(from + (to - from) * (double(i) / steps)));
      engine.Tick(1.0 / 60);
    }
    ui.Dispatch(plat::InputEvent::Up(to));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
};
