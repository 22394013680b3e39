// The effect factory and the lifetime of particle effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TemplateRegistry.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectFixture.h"
#include "presentation/ParticleEffectCtl.h"
#include "presentation/UIEffectCtlBase.h"
#include "support/LogCapture.h"

using testing_support::EffectScene;
using testing_support::LogCapture;

namespace {

using EffectMgrTest = EffectScene;

// Creates effects through the manager that the fixture builds and follows them from placement to
// destruction. A creation instantiates a registered template under a container, and the returned
// controller then lives on engine ticks until its time is up, when its call runs. The failure
// tests take away one link of that chain, such as the scene, the container, the template or the
// controller, and expect a null result or a call that never runs. Objects are watched through weak
// handles, since a raw controller pointer is no use once its effect has ended.
TEST_F(EffectMgrTest, InstanceIsTheManagerOnItsPath) {
  EXPECT_EQ(EffectMgr::Instance(), parts.effectMgr);
  EXPECT_EQ(Prompt::Instance(), parts.prompt);
}

TEST_F(EffectMgrTest, EveryParticleEffectIsPlacedRunsItsCallOnceAndIsGoneAfterItsLifetime) {
  for (ParticleEffectType type :
       {ParticleEffectType::Goal, ParticleEffectType::Goal_Special, ParticleEffectType::Area0,
        ParticleEffectType::Area1, ParticleEffectType::Area2, ParticleEffectType::BallSelect,
        ParticleEffectType::SpecialBall, ParticleEffectType::HollowBall}) {
    SCOPED_TRACE(int(type));
    int calls = 0;
    plat::Vec3 pos{3, 1, -2};
    ParticleEffectCtl* ctl = EffectMgr::Instance()->CreateParticleEffect(type, pos, [&] { ++calls; });
    ASSERT_NE(ctl, nullptr);
    auto obj = ctl->gameObject().handle();
    EXPECT_EQ(ctl->gameObject().parent(), parts.effectMgr->particleEffectContainer.lock().get());
    EXPECT_EQ(ctl->transform().position(), pos);
    // Copied while the controller is alive, because the later runs destroy it.
    float life = ctl->time;
    EXPECT_GT(life, 0.2f);
    // The two runs bracket the lifetime: the first stops 0.1 s before the end, and the second
    // reaches 0.1 s past it. The margin is several frames wide, so rounding to whole frames of
    // 1/60 s cannot blur the result.
    Run(life - 0.1);
    EXPECT_FALSE(Gone(obj)) << "alive before its lifetime is over";
    EXPECT_EQ(calls, 0);
    Run(0.2);
    EXPECT_TRUE(Gone(obj)) << "destroyed once its lifetime is over";
    EXPECT_EQ(calls, 1);
    Run(0.5);
    EXPECT_EQ(calls, 1) << "the call runs once";
  }
}

TEST_F(EffectMgrTest, AnEffectWithoutCallStillEnds) {
  auto* ctl = parts.effectMgr->CreateParticleEffect(ParticleEffectType::Goal, {}, nullptr);
  ASSERT_NE(ctl, nullptr);
  auto obj = ctl->gameObject().handle();
  // The argument is worked out before the first frame, so ctl is still valid when its time is
  // read.
  Run(ctl->time + 0.1);
  EXPECT_TRUE(Gone(obj));
}

TEST_F(EffectMgrTest, AnEffectWhoseSceneEndedDoesNothing) {
  int calls = 0;
  auto* ctl = parts.effectMgr->CreateParticleEffect(ParticleEffectType::Area0, {}, [&] { ++calls; });
  ASSERT_NE(ctl, nullptr);
  auto obj = ctl->gameObject().handle();
  Run(0.3);
  // Ends the main scene 0.3 s into the effect, before its lifetime is over. The following 3 s
  // would be long enough for a surviving timer to run the call.
  engine.CreateScene("Other", false);  // the main scene ends
  Run(3);
  EXPECT_TRUE(Gone(obj));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(EffectMgr::Instance(), nullptr);
}

TEST_F(EffectMgrTest, AnEffectWhoseContainerIsDestroyedEndsWithoutItsCall) {
  int calls = 0;
  auto* ctl = parts.effectMgr->CreateParticleEffect(ParticleEffectType::Goal, {}, [&] { ++calls; });
  ASSERT_NE(ctl, nullptr);
  // The effect is a child of the container and goes with it, so its call must not run during the
  // next 2 s.
  scene->Destroy(parts.effectMgr->particleEffectContainer.lock().get());
  Run(2);
  EXPECT_EQ(calls, 0);
  // Capturing starts only now, so the line found below comes from the refused creation and not
  // from the teardown above.
  LogCapture log;
  EXPECT_EQ(parts.effectMgr->CreateParticleEffect(ParticleEffectType::Goal, {}, [&] { ++calls; }),
            nullptr);
  EXPECT_TRUE(log.Has({"EffectMgr", "container", "ParticleEffect_10000"}));
}

TEST_F(EffectMgrTest, MissingTemplatesCreateNothingWithALogLine) {
  // The registry is static and outlives this test. The fixture's constructor calls RegisterAll for
  // each test, so later tests do not depend on this one putting the templates back.
  plat::TemplateRegistry::Unregister(EffectMgr::ParticleTemplatePath(ParticleEffectType::Goal));
  plat::TemplateRegistry::Unregister(EffectMgr::UITemplatePath(UIEffectType::ClickBall));
  LogCapture log;
  int calls = 0;
  EXPECT_EQ(parts.effectMgr->CreateParticleEffect(ParticleEffectType::Goal, {}, [&] { ++calls; }),
            nullptr);
  EXPECT_EQ(parts.effectMgr->CreateUIEffect(UIEffectType::ClickBall, [&] { ++calls; }), nullptr);
  EXPECT_TRUE(log.Has({"Prefabs/ParticleEffect/ParticleEffect_10000"}));
  EXPECT_TRUE(log.Has({"Prefabs/UIEffect/UIEffect_10004"}));
  // A refused creation must not leave a half-built object under the container.
  EXPECT_TRUE(parts.effectMgr->particleEffectContainer.lock()->children().empty());
  Run(1);
  EXPECT_EQ(calls, 0);
}

TEST_F(EffectMgrTest, ATemplateWithoutControllerIsRefusedAndRemoved) {
  // Replaces the template with one that builds an object but adds no controller. The manager finds
  // this out only after instantiating it, so it has to remove the object again. The container is
  // checked with no tick in between, so the removal cannot wait for a later frame.
  plat::TemplateRegistry::Register(
      EffectMgr::ParticleTemplatePath(ParticleEffectType::HollowBall),
      [](plat::Scene& s, plat::GameObject* p) { return s.CreateObject("Plain", p); });
  LogCapture log;
  EXPECT_EQ(parts.effectMgr->CreateParticleEffect(ParticleEffectType::HollowBall, {}, {}), nullptr);
  EXPECT_TRUE(log.Has({"no effect controller"}));
  EXPECT_TRUE(parts.effectMgr->particleEffectContainer.lock()->children().empty());
}

TEST_F(EffectMgrTest, EveryUIEffectIsBuiltUnderTheScreenContainerWithItsClass) {
  auto* container = parts.effectMgr->uiEffectContainer.lock().get();
  // Walks the enum by number, which relies on the values from AllCombo to CrownFlyChest being
  // consecutive. A new effect outside that range would not be covered here.
  for (int v = int(UIEffectType::AllCombo); v <= int(UIEffectType::CrownFlyChest); ++v) {
    SCOPED_TRACE(v);
    UIEffectCtlBase* ctl = parts.effectMgr->CreateUIEffect(UIEffectType(v), nullptr);
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->gameObject().parent(), container);
    if (UIEffectType(v) != UIEffectType::Text) {
      EXPECT_FALSE(ctl->image.expired()) << "every picture effect has its image";
    }
  }
}

// Sounds the effects start with, captured from the audio manager's clip loads.
TEST_F(EffectMgrTest, LandingRingEffectsStartWithTheirCoinSounds) {
  std::vector<std::string> loads;
  AudioMgr::Backend backend;
  // Notes each requested path and hands back an empty clip, so the test needs neither sound files
  // nor an audio device.
  backend.loadSE = [&](const std::string& path) {
    loads.push_back(path);
    return AudioMgr::ClipLoad{};
  };
  backend.playOneShot = [](const std::shared_ptr<plat::SoundClip>&, float) {};
  scene->CreateObject("AudioMgr", mgrs)->AddComponent<AudioMgr>(backend);
  struct Case {
    ParticleEffectType type;
    std::string clip;
  };
  for (const Case& c : std::vector<Case>{{ParticleEffectType::Area0, "yellowcoin"},
                                         {ParticleEffectType::Area1, "redcoin"},
                                         {ParticleEffectType::Area2, "bluecoin"}}) {
    // Cleared for every case, so the count of one belongs to this effect alone.
    loads.clear();
    parts.effectMgr->CreateParticleEffect(c.type, {}, {});
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NE(loads[0].find(c.clip), std::string::npos) << loads[0];
  }
  loads.clear();
  parts.effectMgr->CreateParticleEffect(ParticleEffectType::Goal, {}, {});
  EXPECT_TRUE(loads.empty()) << "the pocket itself sounds a drop";
}

}  // namespace
