// Templates by resource path, and managers' cached instances.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneCached.h"
#include "platform/core/TemplateRegistry.h"
#include "support/LogCapture.h"

using namespace plat;

namespace {

// The registry is static and outlives the engine and scene of a test, so it is cleared after each
// one; otherwise a template registered here would still be found by later tests.
struct TemplateTest : ::testing::Test {
  Engine engine;
  Scene* scene = engine.CreateScene("Test", false);
  void TearDown() override { TemplateRegistry::Clear(); }
};

TEST_F(TemplateTest, InstantiateBuildsUnderTheParent) {
  // The builder attaches the root to the parent itself. Instantiate without a parent hands it
  // null, which leaves the root at the top of the scene.
  TemplateRegistry::Register("Prefabs/Ball/Ball_1_3", [](Scene& s, GameObject* parent) {
    auto* root = s.CreateObject("Ball_1_3", parent);
    s.CreateObject("Shadow", root);
    return root;
  });
  EXPECT_TRUE(TemplateRegistry::Has("Prefabs/Ball/Ball_1_3"));
  auto* table = scene->CreateObject("Table");
  auto* a = TemplateRegistry::Instantiate("Prefabs/Ball/Ball_1_3", *scene, table);
  auto* b = TemplateRegistry::Instantiate("Prefabs/Ball/Ball_1_3", *scene);
  ASSERT_NE(a, nullptr);
  // Each call runs the builder again, so the same path gives separate objects.
  ASSERT_NE(b, a);
  EXPECT_EQ(a->path(), "Table/Ball_1_3");
  EXPECT_NE(scene->Find("Table/Ball_1_3/Shadow"), nullptr);
  EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(TemplateTest, UnknownOrFailingTemplatesLogAndGiveNull) {
  testing_support::LogCapture log;
  EXPECT_FALSE(TemplateRegistry::Has("Prefabs/Table/Table_9"));
  EXPECT_EQ(TemplateRegistry::Instantiate("Prefabs/Table/Table_9", *scene), nullptr);
  EXPECT_TRUE(log.Has({"Prefabs/Table/Table_9"}));
  // The return type is spelled out because a body that only throws would be deduced as returning
  // void.
  TemplateRegistry::Register("Prefabs/Broken", [](Scene&, GameObject*) -> GameObject* {
    throw std::runtime_error("no mesh");
  });
  EXPECT_EQ(TemplateRegistry::Instantiate("Prefabs/Broken", *scene), nullptr);
  EXPECT_TRUE(log.Has({"Prefabs/Broken", "no mesh"}));
  TemplateRegistry::Register("Prefabs/Empty", [](Scene&, GameObject*) { return nullptr; });
  EXPECT_EQ(TemplateRegistry::Instantiate("Prefabs/Empty", *scene), nullptr);
  // A builder that returns null without throwing is still reported under its path.
  EXPECT_TRUE(log.Has({"Prefabs/Empty"}));
}

struct GameMgrProbe : Component {};

TEST(SceneCachedTest, FindsCachesAndResetsWhenTheSceneEnds) {
  // Built before any engine exists, so the path can be resolved only when Get is called.
  SceneCached<GameMgrProbe> instance("Mgrs/GameMgr");
  EXPECT_EQ(instance.Get(), nullptr) << "no engine yet";
  Engine engine;
  engine.RegisterScene("01_Main", [](Scene& s) {
    s.CreateObject("GameMgr", s.CreateObject("Mgrs"))->AddComponent<GameMgrProbe>();
  });
  // Registering only stores the builder; the manager exists once LoadScene has run it.
  EXPECT_EQ(instance.Get(), nullptr) << "no main scene yet";
  Scene* first = engine.LoadScene("01_Main");
  GameMgrProbe* a = instance.Get();
  ASSERT_NE(a, nullptr);
  // Cached: renaming the object does not lose it.
  first->Find("Mgrs/GameMgr")->SetName("Renamed");
  // A fresh search by path would fail after the renaming, so this pointer can come only from the
  // cache.
  EXPECT_EQ(instance.Get(), a);
  engine.LoadScene("01_Main");  // the old scene ends, a new manager is built
  GameMgrProbe* b = instance.Get();
  ASSERT_NE(b, nullptr);
  // The new manager must belong to the current main scene, which shows that the cached pointer was
  // dropped along with the old one.
  EXPECT_EQ(&b->scene(), engine.mainScene());
  EXPECT_NE(&b->scene(), first);
}

TEST(SceneCachedTest, MissingComponentOrObjectGivesNullAndIsRetried) {
  Engine engine;
  Scene* s = engine.CreateScene("Main", false);
  SceneCached<GameMgrProbe> instance("Mgrs/GameMgr");
  // The lookup fails first for want of the object, then for want of its component. Neither null
  // may be cached, or the manager added later would never be found.
  EXPECT_EQ(instance.Get(), nullptr);
  auto* gm = s->CreateObject("GameMgr", s->CreateObject("Mgrs"));
  EXPECT_EQ(instance.Get(), nullptr);
  auto* probe = gm->AddComponent<GameMgrProbe>();
  EXPECT_EQ(instance.Get(), probe);
  // Here the scene lives on and only the object goes, so resetting the cache at the end of a scene
  // would not be enough.
  s->DestroyImmediate(gm);
  EXPECT_EQ(instance.Get(), nullptr) << "a destroyed manager is never handed out";
}

}  // namespace
