// Scene objects: lifecycle order, activation, destruction during iteration, handles, paths.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "support/LogCapture.h"
#include "platform/core/Recorder.h"

using namespace plat;
using core_test::Count;
using core_test::Journal;
using core_test::Recorder;

namespace {

// Gives each test an engine with one scene and a journal that labelled recorders write to. The
// scene is made from the engine, so the engine must stay declared before it.
struct SceneFixture : ::testing::Test {
  Engine engine;
  Scene* scene = engine.CreateScene("Test", false);
  std::shared_ptr<Journal> j = std::make_shared<Journal>();
  Recorder* Add(GameObject* o, const std::string& label) {
    return o->AddComponent<Recorder>(j, label);
  }
};

using LifecycleTest = SceneFixture;

TEST_F(LifecycleTest, FirstFramesRunInTheUsualOrder) {
  auto* o = scene->CreateObject("A");
  Add(o, "a");
  // On an active object, Awake and OnEnable run inside AddComponent; Start waits for the next
  // frame.
  EXPECT_EQ(*j, (Journal{"a.Awake", "a.OnEnable"}));
  j->clear();
  engine.Tick(1.0 / 60);  // one fixed step fits
  EXPECT_EQ(*j, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  j->clear();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(*j, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  j->clear();
  scene->Destroy(o);
  EXPECT_TRUE(j->empty()) << "Destroy waits for the end of the frame";
  engine.Tick(1.0 / 60);
  EXPECT_EQ(*j, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                         "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
  auto* o = scene->CreateObject("A");
  // Must come before the component is added, or Awake would run at once.
  o->SetActive(false);
  Add(o, "a");
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(j->empty());
  o->SetActive(true);
  EXPECT_EQ(*j, (Journal{"a.Awake", "a.OnEnable"}));
  o->SetActive(false);
  // Switched off and on again before the first frame: OnEnable runs a second time, but Awake does
  // not repeat and Start, still pending, runs once.
  o->SetActive(true);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(Count(*j, "a.Awake"), 1);
  EXPECT_EQ(Count(*j, "a.OnEnable"), 2);
  EXPECT_EQ(Count(*j, "a.OnDisable"), 1);
  EXPECT_EQ(Count(*j, "a.Start"), 1);
}

// An object is active in the hierarchy when its own flag and those of its ancestors are on.
// Switching the parent changes that for On but not for Off, whose own flag already keeps it
// inactive, so Off gets no callback either way.
TEST_F(LifecycleTest, ParentActivationReachesOnlyChildrenWhoseOwnFlagIsOn) {
  auto* p = scene->CreateObject("P");
  auto* on = scene->CreateObject("On", p);
  auto* off = scene->CreateObject("Off", p);
  off->SetActive(false);
  Add(on, "on");
  Add(off, "off");
  j->clear();
  p->SetActive(false);
  EXPECT_EQ(*j, (Journal{"on.OnDisable"}));
  EXPECT_FALSE(on->activeInHierarchy());
  EXPECT_TRUE(on->activeSelf());
  j->clear();
  p->SetActive(true);
  EXPECT_EQ(*j, (Journal{"on.OnEnable"}));
  EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentSkipsFramesButKeepsItsObject) {
  auto* o = scene->CreateObject("A");
  auto* r = Add(o, "a");
  engine.Tick(1.0 / 60);
  j->clear();
  r->SetEnabled(false);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(*j, (Journal{"a.OnDisable"}));
  j->clear();
  r->SetEnabled(true);
  engine.Tick(1.0 / 60);
  // Start is absent: it ran in the first frame, and enabling again does not repeat it.
  EXPECT_EQ(*j, (Journal{"a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* o = scene->CreateObject("A");
  auto* r = Add(o, "a");
  r->onUpdate = [&] {
    // Update runs in both frames, so the check keeps the second from adding another B.
    if (!scene->Find("B")) Add(scene->CreateObject("B"), "b");
  };
  engine.Tick(0);  // no fixed step
  // Awake runs at once, even in the middle of an update pass. Start comes with the next frame, and
  // until then Update and LateUpdate are held back.
  EXPECT_EQ(Count(*j, "b.Awake"), 1);
  EXPECT_EQ(Count(*j, "b.Update"), 0) << "not in the pass that created it";
  EXPECT_EQ(Count(*j, "b.LateUpdate"), 0) << "no frame callbacks before Start";
  engine.Tick(0);
  EXPECT_EQ(Count(*j, "b.Start"), 1);
  EXPECT_EQ(Count(*j, "b.Update"), 1);
}

TEST_F(LifecycleTest, DestroyingLaterObjectsDuringUpdateIsSafe) {
  std::vector<GameObject*> objs;
  for (int i = 0; i < 4; ++i) {
    objs.push_back(scene->CreateObject("O" + std::to_string(i)));
    Add(objs.back(), "o" + std::to_string(i));
  }
  // This frame gets the Start calls out of the way before the journal is cleared.
  engine.Tick(0);
  j->clear();
  // The first object destroys the next one at once and the last at the end of the frame.
  static_cast<Recorder*>(objs[0]->components()[0].get())->onUpdate = [&] {
    // O1 is next in the running pass, so the pass must cope with an entry that vanishes ahead of
    // it.
    scene->DestroyImmediate(objs[1]);
    scene->Destroy(objs[3]);
  };
  // Taken while the objects live; after the frame the raw pointers to both dangle, and the handles
  // are what can still be asked.
  auto h1 = objs[1]->handle();
  auto h3 = objs[3]->handle();
  engine.Tick(0);
  EXPECT_TRUE(h1.expired());
  EXPECT_TRUE(h3.expired());
  EXPECT_EQ(Count(*j, "o1.Update"), 0);
  EXPECT_EQ(Count(*j, "o1.OnDestroy"), 1);
  EXPECT_EQ(Count(*j, "o3.Update"), 1) << "end-of-frame destroy lets it finish the frame";
  EXPECT_EQ(Count(*j, "o3.OnDestroy"), 1);
  // Four roots less the two destroyed.
  EXPECT_EQ(scene->roots().size(), 2u);
}

TEST_F(LifecycleTest, ObjectDestroyingItselfInUpdateFinishesTheCallSafely) {
  auto* o = scene->CreateObject("Self");
  auto* r = Add(o, "s");
  auto h = o->handle();
  // The component and this very callback belong to the object being destroyed, so they have to
  // stay alive until the call returns. OnDestroy still runs at once, and the object gets no
  // LateUpdate.
  r->onUpdate = [&, o] { scene->DestroyImmediate(o); };
  engine.Tick(0);
  EXPECT_TRUE(h.expired());
  EXPECT_EQ(Count(*j, "s.OnDestroy"), 1);
  EXPECT_EQ(Count(*j, "s.LateUpdate"), 0);
}

TEST_F(LifecycleTest, DestroyCallbacksRunChildrenFirstAndOnlyOnce) {
  auto* p = scene->CreateObject("P");
  auto* c = scene->CreateObject("C", p);
  Add(p, "p");
  // The child's callback asks again to destroy the parent that is already being destroyed. The
  // second request must do nothing, or callbacks would repeat or the destroy would recurse.
  Add(c, "c")->onDestroy = [&] { scene->DestroyImmediate(p); };  // re-entrant destroy
  j->clear();
  scene->DestroyImmediate(p);
  // OnDisable runs through the tree from the parent down, then OnDestroy from the child up, so a
  // parent still exists while its children clean up.
  EXPECT_EQ(*j, (Journal{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
  EXPECT_EQ(scene->roots().size(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
  auto* o = scene->CreateObject("A");
  auto* r = Add(o, "a");
  auto h = o->GetComponentHandle<Recorder>();
  scene->Destroy(r);
  EXPECT_EQ(o->GetComponent<Recorder>(), r) << "removal waits for the end of the frame";
  // A frame of zero length still carries out the pending removals at its end.
  engine.Tick(0);
  EXPECT_TRUE(h.expired());
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_FALSE(o->destroyed());
  EXPECT_EQ(Count(*j, "a.OnDestroy"), 1);
}

// OnDestroy is the counterpart of Awake: a component that was not woken has nothing to undo and
// gets no callback.
TEST_F(LifecycleTest, NeverActiveObjectGetsNoDestroyCallback) {
  auto* o = scene->CreateObject("A");
  o->SetActive(false);
  Add(o, "a");
  scene->DestroyImmediate(o);
  EXPECT_TRUE(j->empty());
}

TEST_F(LifecycleTest, ExceptionInOneComponentIsLoggedAndOthersStillRun) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  testing_support::LogCapture log;
  // Made before Good, so its exception strikes first; the pass has to catch it for each component
  // and carry on.
  scene->CreateObject("Bad")->AddComponent<Thrower>();
  Add(scene->CreateObject("Good"), "g");
  engine.Tick(0);
  // The log line names the callback, the object and the exception's text.
  EXPECT_TRUE(log.Has({"Update", "Bad", "boom"}));
  EXPECT_EQ(Count(*j, "g.Update"), 1);
}

TEST_F(LifecycleTest, SceneEndDestroysEverythingAndRunsResets) {
  Add(scene->CreateObject("A"), "a");
  bool reset = false;
  // The callback runs when the scene ends, here during UnloadScene and not at the next frame.
  scene->OnEnd([&] { reset = true; });
  auto h = scene->roots()[0]->handle();
  ASSERT_TRUE(engine.UnloadScene("Test"));
  EXPECT_TRUE(reset);
  EXPECT_TRUE(h.expired());
  EXPECT_EQ(Count(*j, "a.OnDestroy"), 1);
  engine.Tick(1.0 / 60);  // nothing of the ended scene runs
  EXPECT_EQ(Count(*j, "a.Update"), 0);
}

using HierarchyTest = SceneFixture;

TEST_F(HierarchyTest, PathsFindObjects) {
  auto* mgrs = scene->CreateObject("Mgrs");
  auto* gm = scene->CreateObject("GameMgr", mgrs);
  auto* deep = scene->CreateObject("Deep", gm);
  // Switched off to show that a lookup by path also finds inactive objects and those below them.
  gm->SetActive(false);
  struct Case {
    std::string path;
    GameObject* want;
  };
  // A path starts at a root, with or without a leading slash, so a child's bare name is not found.
  // An empty path and one that runs on past a leaf both give null.
  for (const Case& c : std::vector<Case>{{"Mgrs", mgrs},
                                         {"Mgrs/GameMgr", gm},
                                         {"/Mgrs/GameMgr", gm},
                                         {"Mgrs/GameMgr/Deep", deep},
                                         {"Mgrs/Nope", nullptr},
                                         {"GameMgr", nullptr},
                                         {"", nullptr},
                                         {"Mgrs/GameMgr/Deep/More", nullptr}})
    EXPECT_EQ(scene->Find(c.path), c.want) << c.path;
  EXPECT_EQ(deep->path(), "Mgrs/GameMgr/Deep");
  // From an object, the path starts at its children and leaves out the object's own name.
  EXPECT_EQ(mgrs->Find("GameMgr/Deep"), deep);
}

TEST_F(HierarchyTest, SameNamedRootsAreSearchedInOrder) {
  scene->CreateObject("Dup");
  auto* second = scene->CreateObject("Dup");
  auto* child = scene->CreateObject("Kid", second);
  // The first Dup has no Kid, so the search must go on to the next root of that name instead of
  // giving up at the first match.
  EXPECT_EQ(scene->Find("Dup/Kid"), child);
}

TEST_F(HierarchyTest, TagsAndLayers) {
  struct Probe : SceneSystem {
    explicit Probe(Scene&) {}
    // Notes the name of each object whose layer change is reported.
    void OnLayerChanged(GameObject& o) override { changed.push_back(o.name()); }
    std::vector<std::string> changed;
  };
  auto& probe = scene->System<Probe>();
  auto* a = scene->CreateObject("A");
  auto* b = scene->CreateObject("B", a);
  auto* c = scene->CreateObject("C");
  a->SetTag("Ball");
  b->SetTag("Ball");
  c->SetTag("Ball");
  c->SetActive(false);
  // C carries the tag too but is inactive, so it is left out.
  EXPECT_EQ(scene->FindWithTag("Ball"), (std::vector<GameObject*>{a, b}));
  b->SetLayer(9);
  // Setting the layer it already has is no change, which is why the probe holds one entry for two
  // calls.
  b->SetLayer(9);
  EXPECT_EQ(b->layer(), 9);
  EXPECT_EQ(probe.changed, (std::vector<std::string>{"B"}));
}

TEST_F(HierarchyTest, ReparentingMovesActivityAndRefusesCycles) {
  testing_support::LogCapture log;
  auto* a = scene->CreateObject("A");
  auto* b = scene->CreateObject("B");
  auto* c = scene->CreateObject("C", a);
  Add(c, "c");
  b->SetActive(false);
  j->clear();
  // C goes from an active parent to an inactive one, so its own flag stays on but it is disabled
  // by the move.
  c->SetParent(b);
  EXPECT_EQ(*j, (Journal{"c.OnDisable"}));
  EXPECT_EQ(c->path(), "B/C");
  EXPECT_TRUE(a->children().empty());
  a->SetParent(c);  // fine: A under C
  // The tree is now B, C, A from the top, so this would make C its own ancestor. The call is
  // refused with a log line, and C stays under B.
  c->SetParent(a);  // cycle
  EXPECT_TRUE(log.Has({"descendant"}));
  EXPECT_EQ(c->parent(), b);
  // A null parent makes C a root again, and A moves along as its child.
  c->SetParent(nullptr);
  EXPECT_EQ(scene->Find("C"), c);
  EXPECT_EQ(scene->Find("C/A"), a);
}

TEST_F(HierarchyTest, HandlesExpireWithTheirObjectTree) {
  auto* p = scene->CreateObject("P");
  auto* c = scene->CreateObject("C", p);
  Add(c, "c");
  auto hp = p->handle();
  auto hc = c->handle();
  auto hcomp = c->GetComponentHandle<Recorder>();
  EXPECT_FALSE(hc.expired());
  scene->Destroy(p);
  // The mark is set at once, while the handles stay valid until the pending destroys are carried
  // out.
  EXPECT_TRUE(p->destroying());
  EXPECT_FALSE(hc.expired());
  // Carries out the pending destroys without running a frame.
  scene->FlushDestroyed();
  EXPECT_TRUE(hp.expired());
  EXPECT_TRUE(hc.expired());
  EXPECT_TRUE(hcomp.expired());
}

TEST_F(HierarchyTest, HeldComponentKeepsItsDestroyedObjectReadable) {
  auto* o = scene->CreateObject("A");
  // Locking the weak pointer makes the test a shared owner of the component, so it outlives its
  // removal from the scene.
  auto held = Add(o, "a")->weak_from_this().lock();
  auto ho = o->handle();
  scene->DestroyImmediate(o);
  EXPECT_TRUE(held->destroyed());
  EXPECT_FALSE(held->isActiveAndEnabled());
  // The held component keeps its object in memory, so the name can be read although the scene no
  // longer finds it.
  EXPECT_EQ(held->gameObject().name(), "A");
  EXPECT_TRUE(held->gameObject().destroyed());
  EXPECT_EQ(scene->Find("A"), nullptr);
  held.reset();
  // With the last owner gone the object is released, and its handle expires.
  EXPECT_TRUE(ho.expired());
}

TEST_F(HierarchyTest, GetComponentsInChildrenSkipsInactiveUnlessAsked) {
  auto* p = scene->CreateObject("P");
  auto* on = scene->CreateObject("On", p);
  auto* off = scene->CreateObject("Off", p);
  off->SetActive(false);
  auto* r1 = Add(on, "on");
  auto* r2 = Add(off, "off");
  EXPECT_EQ(p->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r1}));
  // Passing true adds the inactive branch, with the results in child order.
  EXPECT_EQ(p->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{r1, r2}));
  EXPECT_EQ(p->GetComponentInChildren<Recorder>(), r1);
}

TEST_F(HierarchyTest, WorldTransformFollowsParents) {
  auto* p = scene->CreateObject("P");
  auto* c = scene->CreateObject("C", p);
  p->transform().SetLocalPosition({10, 0, 0});
  p->transform().SetLocalRotation(Quat::Yaw(90));
  p->transform().SetLocalScale({2, 2, 2});
  c->transform().SetLocalPosition({0, 0, 1});
  // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the
  // parent's 10, giving x = 12.
  Vec3 w = c->transform().position();
  // Yaw 90 turns +z into +x; scale 2 doubles the offset.
  EXPECT_NEAR(w.x, 12, 1e-12);
  EXPECT_NEAR(w.z, 0, 1e-12);
  // The same steps run backwards: less the parent's position this is (0, 0, -4), undoing the yaw
  // gives (4, 0, 0), and dividing by the scale gives x = 2.
  c->transform().SetPosition({10, 0, -4});
  EXPECT_NEAR(c->transform().localPosition().x, 2, 1e-12);
  EXPECT_NEAR(c->transform().localPosition().z, 0, 1e-12);
  c->transform().SetRotation(Quat::Yaw(30));
  // The local rotation makes up the difference to the parent: 30 - 90 = -60 degrees.
  EXPECT_NEAR(c->transform().localRotation().YawDegrees(), -60, 1e-9);
  EXPECT_NEAR(c->transform().rotation().YawDegrees(), 30, 1e-9);
  // The child's own scale is untouched, so the 2 comes from the parent.
  EXPECT_NEAR(c->transform().lossyScale().x, 2, 1e-12);
}

}  // namespace
