// The scene keeps its per-frame lists between frames: every change of the tree between (or
// during) frames must reach them, and kept world poses must follow every change of a parent.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Recorder.h"

using namespace plat;
using core_test::Count;
using core_test::Journal;
using core_test::Recorder;

namespace {

// Counts its fixed steps only (no Update of its own).
class FixedOnly : public Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

struct PhaseFixture : ::testing::Test {
  Engine engine;
  Scene* scene = engine.CreateScene("Test", false);
  std::shared_ptr<Journal> j = std::make_shared<Journal>();
  int Updates(const std::string& label) const { return Count(*j, label + ".Update"); }
  void Frame() {
    scene->Update();
    scene->LateUpdate();
  }
};

TEST_F(PhaseFixture, ChangesBetweenFramesStopAndRestartTheCalls) {
  struct Change {
    const char* name;
    std::function<void(GameObject& parent, GameObject& obj, Recorder& rec)> off, on;
  };
  const std::vector<Change> changes = {
      {"component disabled", [](auto&, auto&, auto& r) { r.SetEnabled(false); },
       [](auto&, auto&, auto& r) { r.SetEnabled(true); }},
      {"object deactivated", [](auto&, auto& o, auto&) { o.SetActive(false); },
       [](auto&, auto& o, auto&) { o.SetActive(true); }},
      {"parent deactivated", [](auto& p, auto&, auto&) { p.SetActive(false); },
       [](auto& p, auto&, auto&) { p.SetActive(true); }},
      {"moved under an inactive object",
       [this](auto&, auto& o, auto&) {
         auto* off = scene->CreateObject("Off");
         off->SetActive(false);
         o.SetParent(off);
       },
       [](auto& p, auto& o, auto&) { o.SetParent(&p); }},
  };
  for (auto& c : changes) {
    SCOPED_TRACE(c.name);
    j->clear();
    auto* parent = scene->CreateObject("P");
    auto* obj = scene->CreateObject("O", parent);
    auto* rec = obj->AddComponent<Recorder>(j, "r");
    Frame();
    ASSERT_EQ(Updates("r"), 1);
    c.off(*parent, *obj, *rec);
    Frame();
    Frame();
    EXPECT_EQ(Updates("r"), 1) << "called while switched off";
    c.on(*parent, *obj, *rec);
    Frame();
    EXPECT_EQ(Updates("r"), 2) << "not called again once switched back on";
    EXPECT_EQ(Count(*j, "r.LateUpdate"), 2);
    scene->DestroyImmediate(parent);
    Frame();
    EXPECT_EQ(Updates("r"), 2) << "called after its object was destroyed";
  }
}

TEST_F(PhaseFixture, ChangesMadeByAnEarlierComponentInTheSameFrameHoldAtOnce) {
  auto* a = scene->CreateObject("A");
  auto* b = scene->CreateObject("B");
  auto* first = a->AddComponent<Recorder>(j, "a");
  b->AddComponent<Recorder>(j, "b");
  Frame();
  ASSERT_EQ(Updates("b"), 1);
  // a runs before b: switching b off from a's Update skips b in this very frame.
  first->onUpdate = [&] { b->SetActive(false); };
  Frame();
  EXPECT_EQ(Updates("b"), 1);
  // A component added from an Update starts and runs from the next frame on.
  bool added = false;
  first->onUpdate = [&] {
    if (!added) a->AddComponent<Recorder>(j, "late");
    added = true;
  };
  Frame();
  EXPECT_EQ(Updates("late"), 0);
  Frame();
  EXPECT_EQ(Count(*j, "late.Start"), 1);
  EXPECT_EQ(Updates("late"), 1);
}

TEST_F(PhaseFixture, AComponentWithOnlyAFixedStepIsSteppedAndStillStarted) {
  struct Started : FixedOnly {
    bool started = false;
    void Start() override { started = true; }
  };
  auto* o = scene->CreateObject("O");
  auto* c = o->AddComponent<Started>();
  Frame();
  EXPECT_TRUE(c->started);
  scene->FixedStep(1.0 / 60);
  scene->FixedStep(1.0 / 60);
  EXPECT_EQ(c->steps, 2);
  o->SetActive(false);
  scene->FixedStep(1.0 / 60);
  EXPECT_EQ(c->steps, 2);
}

TEST_F(PhaseFixture, KeptWorldPosesFollowEveryChangeAbove) {
  struct Change {
    const char* name;
    std::function<void(GameObject& root, GameObject& mid)> apply;
    Vec3 expected;  // the leaf's world position afterwards; the leaf sits at (0, 0, 1) in mid
  };
  const std::vector<Change> changes = {
      {"root moved", [](auto& r, auto&) { r.transform().SetLocalPosition({5, 0, 0}); }, {5, 0, 1}},
      {"root turned", [](auto& r, auto&) { r.transform().SetLocalRotation(Quat::Yaw(90)); },
       {1, 0, 0}},
      {"root scaled", [](auto& r, auto&) { r.transform().SetLocalScale({3, 3, 3}); }, {0, 0, 3}},
      {"middle placed in world", [](auto&, auto& m) { m.transform().SetPosition({0, 2, 0}); },
       {0, 2, 1}},
      {"middle moved to the top", [](auto& r, auto& m) {
         r.transform().SetLocalPosition({7, 0, 0});
         (void)m.transform().position();  // kept under the old parent
         m.SetParent(nullptr);
       }, {0, 0, 1}},
  };
  for (auto& c : changes) {
    SCOPED_TRACE(c.name);
    auto* root = scene->CreateObject("R");
    auto* mid = scene->CreateObject("M", root);
    auto* leaf = scene->CreateObject("L", mid);
    leaf->transform().SetLocalPosition({0, 0, 1});
    ASSERT_NEAR(leaf->transform().position().z, 1, 1e-12);  // now kept
    c.apply(*root, *mid);
    Vec3 p = leaf->transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-12);
    EXPECT_NEAR(p.y, c.expected.y, 1e-12);
    EXPECT_NEAR(p.z, c.expected.z, 1e-12);
    // A case may have moved the middle object away from the root: destroy it on its own only
    // when destroying the root did not take it along (its handle then still holds).
    std::weak_ptr<plat::GameObject> midRef = mid->weak_from_this();
    scene->DestroyImmediate(root);
    if (auto m = midRef.lock()) scene->DestroyImmediate(m.get());
  }
}

}  // namespace
