#include <gtest/gtest.h>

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
    sortingOrder = order;
  }
  void Draw(Renderer&, const Camera&) override {
    log_.push_back(name_);
    if (victim) scene().DestroyImmediate(victim);
  }
  GameObject* victim = nullptr;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class SceneRendererTest : public ::testing::Test {
 protected:
  Probe* Add(const std::string& name, int order, GameObject* parent = nullptr) {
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
  EXPECT_EQ(drawn, (std::vector<std::string>{"back", "a", "b", "front"}));
}

TEST_F(SceneRendererTest, SkipsInactiveObjectsAndDisabledComponents) {
  ASSERT_TRUE(renderer);
  GameObject* parent = scene.CreateObject("parent");
  Add("child", 0, parent);
  Probe* off = Add("off", 0);
  Add("on", 0);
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
  first->victim = scene.Find("second");
  DrawAll();
  EXPECT_EQ(drawn, (std::vector<std::string>{"first"}));
  first->victim = nullptr;
  DrawAll();
  EXPECT_EQ(drawn, (std::vector<std::string>{"first"}));
}
