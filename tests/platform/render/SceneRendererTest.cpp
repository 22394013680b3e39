/*
 * Checks which renderables of a scene are drawn, and in what order, on a small headless renderer.
 * The tests fill the fixture's scene with probes that append their names to one shared list, draw,
 * and compare the list with the names expected; no pixels are looked at. The list is emptied
 * before a draw, so a comparison covers a single frame. The last test also collects the
 * renderables afresh after each frame and draws them by hand, so both ways must give the same
 * names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/Renderable.h"
#include "platform/render/SceneRenderer.h"

using namespace plat;

namespace {

// Records its name in a shared list when drawn; may destroy another object while drawing.
class Probe : public Renderable {
 public:
  Probe(std::vector<std::string>& log, std::string name, int order)
      : log_(log), name_(std::move(name)) {
    // Set while constructing, so the order is in place before a frame can look at the probe.
    sortingOrder = order;
  }
  void Draw(Renderer&, const Camera&) override {
    log_.push_back(name_);
    // The name is logged first, so a probe that destroys another still appears in the list itself.
    if (victim) scene().DestroyImmediate(victim);
  }
  // Not owned, and not cleared after the destruction: a test that draws again must reset it first.
  GameObject* victim = nullptr;

 private:
  // The fixture's list, held by reference, so the names of different probes line up in call order.
  std::vector<std::string>& log_;
  std::string name_;
};

class SceneRendererTest : public ::testing::Test {
 protected:
  Probe* Add(const std::string& name, int order, GameObject* parent = nullptr) {
    // Object and probe get the same name, so scene.Find with a logged name leads to the object
    // that logged it.
    return scene.CreateObject(name, parent)->AddComponent<Probe>(drawn, name, order);
  }
  void DrawAll() {
    drawn.clear();
    SceneRenderer::Draw(scene, *renderer, camera);
  }
  std::unique_ptr<Renderer> renderer = render_test::Headless(16, 16);
  Camera camera;
  Scene scene{"Test"};
  std::vector<std::string> drawn;
};

}  // namespace

TEST_F(SceneRendererTest, DrawsBySortingOrderKeepingSceneOrderForTies) {
  ASSERT_TRUE(renderer);
  Add("front", 10);
  Add("back", -5);
  Add("a", 0);
  Add("b", 0);
  DrawAll();
  // Sorted by -5, 0, 0, 10; "a" was made before "b", which settles their tie.
  EXPECT_EQ(drawn, (std::vector<std::string>{"back", "a", "b", "front"}));
}

TEST_F(SceneRendererTest, SkipsInactiveObjectsAndDisabledComponents) {
  ASSERT_TRUE(renderer);
  GameObject* parent = scene.CreateObject("parent");
  Add("child", 0, parent);
  Probe* off = Add("off", 0);
  Add("on", 0);
  // The parent has no probe of its own: what goes missing is the child, which was never
  // deactivated itself.
  parent->SetActive(false);
  off->SetEnabled(false);
  DrawAll();
  EXPECT_EQ(drawn, (std::vector<std::string>{"on"}));
  parent->SetActive(true);
  DrawAll();
  EXPECT_EQ(drawn, (std::vector<std::string>{"child", "on"}));
}

TEST_F(SceneRendererTest, ARenderableDestroyedDuringTheDrawIsSkipped) {
  ASSERT_TRUE(renderer);
  Probe* first = Add("first", 0);
  Add("second", 1);
  // Order 0 draws before order 1, so "second" is still waiting in the same frame when it is
  // destroyed.
  first->victim = scene.Find("second");
  DrawAll();
  EXPECT_EQ(drawn, (std::vector<std::string>{"first"}));
  // The object is gone by now; left set, the next draw would destroy it through a stale pointer.
  first->victim = nullptr;
  DrawAll();
  EXPECT_EQ(drawn, (std::vector<std::string>{"first"}));
}

// The renderables are kept from frame to frame and looked up again only after a change of
// the scene's structure: every kind of change between two frames shows in the next one, and
// the kept list always draws what a fresh walk of the scene finds.
TEST_F(SceneRendererTest, EveryChangeBetweenFramesShowsInTheNextOne) {
  ASSERT_TRUE(renderer);
  GameObject* group = scene.CreateObject("group");
  Probe* a = Add("a", 0, group);
  Probe* b = Add("b", 0);
  Add("c", 5);
  // The changes add up: each one starts from the scene the earlier ones left, so their order
  // matters and `want` is the whole list at that point.
  struct Change {
    const char* name;
    std::function<void()> apply;
    std::vector<std::string> want;
  };
  const std::vector<Change> changes = {
      {"nothing", [] {}, {"a", "b", "c"}},
      {"an object made", [&] { Add("d", 1); }, {"a", "b", "d", "c"}},
      {"a component on an existing object", [&] {
         // A second probe on the same object, with its own order: -1 puts it ahead of the zeros
         // while "c" stays at 5.
         scene.Find("c")->AddComponent<Probe>(drawn, "c2", -1);
       }, {"c2", "a", "b", "d", "c"}},
      {"sorting order only", [&] { b->sortingOrder = 9; }, {"c2", "a", "d", "c", "b"}},
      {"the same order changed again", [&] { b->sortingOrder = -5; }, {"b", "c2", "a", "d", "c"}},
      {"and back", [&] { b->sortingOrder = 9; }, {"c2", "a", "d", "c", "b"}},
      {"a parent deactivated", [&] { group->SetActive(false); }, {"c2", "d", "c", "b"}},
      {"made under the deactivated parent", [&] { Add("e", 0, scene.Find("group")); },
       {"c2", "d", "c", "b"}},
      {"reactivated", [&] {
         group->SetActive(true);
         // "e" goes in the same step, so only "a" comes back with the group.
         scene.DestroyImmediate(scene.Find("group/e"));
       }, {"c2", "a", "d", "c", "b"}},
      {"disabled", [&] { a->SetEnabled(false); }, {"c2", "d", "c", "b"}},
      {"moved under a later root", [&] {
         a->SetEnabled(true);
         a->sortingOrder = 1;  // a tie with d: the tree's order decides
         group->SetParent(scene.Find("d"));
       }, {"c2", "d", "a", "c", "b"}},
      {"destroyed at the frame's end", [&] {
         // Destroy alone is not the end of it; the flush completes the removal. "a" goes too,
         // since its group was moved under "d".
         scene.Destroy(scene.Find("d"));
         scene.FlushDestroyed();
       }, {"c2", "c", "b"}},
      {"a component destroyed", [&] { scene.DestroyImmediate(b); }, {"c2", "c"}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply();
    DrawAll();
    EXPECT_EQ(drawn, c.want);
    std::vector<std::string> fresh;
    drawn.clear();
    // The cast holds because every renderable in this scene is a Probe.
    for (Renderable* r : SceneRenderer::Collect(scene)) static_cast<Probe*>(r)->Draw(*renderer, camera);
    // Takes the names out and leaves the shared list empty.
    fresh.swap(drawn);
    EXPECT_EQ(fresh, c.want);
  }
}
