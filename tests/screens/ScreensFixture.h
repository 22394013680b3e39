#pragma once
// The main scene's "Canvas" with a UIMgr, a panel, a lock mask and a results window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "screens/LockMaskWindow.h"
#include "screens/PanelBase.h"
#include "screens/UIMgr.h"
#include "screens/WindowBase.h"

/// A window kind of its own for the tests (a results window).
class TestWindow : public WindowBase {};
class TestPanel : public PanelBase {};

struct ScreensFixture : ::testing::Test {
  plat::Engine engine;
  plat::Scene* scene = engine.CreateScene("01_Main", false);
  plat::UiBuilder build{*scene, nullptr};
  plat::Canvas* canvas = build.MakeCanvas("Canvas");
  UIMgr* mgr = canvas->gameObject().AddComponent<UIMgr>();
  TestPanel* panel = AddScreen<TestPanel>("Panel");
  LockMaskWindow* lockMask = AddScreen<LockMaskWindow>("LockMaskWindow");
  TestWindow* results = AddScreen<TestWindow>("ResultsWindow");
  std::vector<std::string> log;

  ScreensFixture() {
    mgr->lockMaskWindow = std::static_pointer_cast<LockMaskWindow>(lockMask->shared_from_this());
    lockMask->gameObject().SetActive(false);
    results->gameObject().SetActive(false);
  }

  template <class T>
  T* AddScreen(const std::string& name) {
    plat::Image* img = build.MakeImage(&canvas->gameObject(), name, {1080, 1920}, {}, nullptr,
                                       {0, 0, 0, 0.4f});
    img->gameObject().AddComponent<plat::CanvasGroup>();
    return img->gameObject().template AddComponent<T>();
  }
  static plat::CanvasGroup& Group(plat::Component* c) {
    return *c->gameObject().GetComponent<plat::CanvasGroup>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
  /// Seconds of frames (rounded up to whole frames, plus one for the tween's first frame).
  void Seconds(double s) { Frames(int(s * 60 + 0.999) + 1); }
  bool InList(WindowBase* w) {
    for (auto& e : mgr->openWindowList)
      if (e.lock().get() == w) return true;
    return false;
  }
};
