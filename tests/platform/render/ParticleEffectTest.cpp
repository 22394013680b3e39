/*
 * Steps a particle effect inside a real engine and scene at sixty frames per second and checks
 * where particles appear, when they stop and whether the owning object goes away. Make stores a
 * weak handle to the newest object, so a test can see its removal without keeping it alive.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleEffect.h"

using namespace plat;

namespace {

class ParticleEffectTest : public ::testing::Test {
 protected:
  ParticleEffect* Make(ParticleSettings s, Vec3 at) {
    GameObject* obj = scene->CreateObject("Effect");
    obj->transform().SetPosition(at);
    handle = obj->handle();
    return obj->AddComponent<ParticleEffect>(s, 4);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1 / 60.0);
  }
  // Must stay declared before scene, whose initializer calls it, since members are initialized in
  // declaration order.
  Engine engine;
  Scene* scene = engine.CreateScene("Effects", false);
  std::weak_ptr<GameObject> handle;
};

}  // namespace

TEST_F(ParticleEffectTest, BurstsAtItsObjectOnTheTablePlane) {
  ParticleSettings s;
  s.speedMin = s.speedMax = 0;
  s.lifetime = 10;
  ParticleEffect* fx = Make(s, {3, 0, -2});
  fx->Play(5);
  Frames(2);
  ASSERT_EQ(fx->system().particles().size(), 5u);
  EXPECT_EQ(fx->system().particles()[0].pos, Vec2(3, -2));
}

TEST_F(ParticleEffectTest, RemovesItsObjectWhenDoneOnlyIfAsked) {
  ParticleSettings s;
  s.lifetime = 0.2;
  s.lifetimeJitter = 0;
  ParticleEffect* fx = Make(s, {});
  fx->destroyWhenDone = true;
  Frames(30);
  EXPECT_FALSE(handle.expired()) << "an effect that never played must stay";
  fx->Play(10);
  Frames(30);
  EXPECT_TRUE(handle.expired());

  // Make overwrites handle, so the checks below watch this second object; fx must not be used any
  // more.
  ParticleEffect* kept = Make(s, {});
  kept->Play(10);
  Frames(30);
  EXPECT_FALSE(handle.expired());
  EXPECT_TRUE(kept->system().particles().empty());
}

TEST_F(ParticleEffectTest, ContinuousEmissionFollowsTheObjectUntilStopped) {
  ParticleSettings s;
  s.emissionRate = 60;
  s.speedMin = s.speedMax = 0;
  s.lifetime = 100;
  ParticleEffect* fx = Make(s, {1, 0, 1});
  fx->Play();
  Frames(10);
  fx->gameObject().transform().SetPosition({-4, 0, 5});
  Frames(10);
  fx->Stop();
  size_t n = fx->system().particles().size();
  Frames(10);
  EXPECT_EQ(fx->system().particles().size(), n);
  // Ten frames before the move and ten after, at one particle per frame, give 20; one either way
  // allows for rounding.
  EXPECT_NEAR(double(n), 20, 1);
  EXPECT_EQ(fx->system().particles().back().pos, Vec2(-4, 5));
}
