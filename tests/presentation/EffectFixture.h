#pragma once
// A main scene with the effect manager, the toast maker and a screen canvas, for effect tests.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/EffectMgr.h"
#include "presentation/EffectTemplates.h"
#include "presentation/Prompt.h"

namespace testing_support {

struct EffectScene : ::testing::Test {
  plat::Engine engine;
  plat::Scene* scene = engine.CreateScene("01_Main", false);
  plat::GameObject* mgrs = scene->CreateObject("Mgrs");
  plat::GameObject* canvas = MakeCanvas();
  EffectTemplates::Parts parts;

  EffectScene() {
    EffectTemplates::RegisterAll();
    parts = EffectTemplates::BuildSceneParts(*scene, mgrs, canvas);
  }
  plat::GameObject* MakeCanvas() {
    plat::GameObject* c = scene->CreateObject("Canvas");
    c->AddComponent<plat::RectTransform>();
    c->AddComponent<plat::Canvas>();
    return c;
  }
  /// True once the object is destroyed (a component handle may still keep its shell alive).
  static bool Gone(const std::weak_ptr<plat::GameObject>& obj) {
    auto o = obj.lock();
    return !o || o->destroyed();
  }
  /// Runs frames of `dt` seconds until `seconds` have passed.
  void Run(double seconds, double dt = 1.0 / 60) {
    int frames = int(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }
};

}  // namespace testing_support
