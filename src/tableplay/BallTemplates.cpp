/*
 * Builds the balls, their tap companions and the preview copies in code, and registers each
 * builder under a prefab path. Register ties the paths to the Build functions, which a scene then
 * runs to get a finished object. Real balls and preview copies share the same tags, layers and
 * body set-up, so both meet the same contacts; only real balls get a renderer and, for the cue
 * ball, a trail.
 */
#include "tableplay/BallTemplates.h"

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "leveldata/LevelReader.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "presentation/BallArt.h"
#include "presentation/BallRenderer.h"
#include "tableplay/BallCtl.h"
#include "tableplay/BallIncidentalCtl.h"
#include "tableplay/CueBallTrail.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/PoolPhysics.h"

std::string BallTemplates::PathOf(BallType type, BallColor color) {
  // The enums' numeric values go into the path, so type 1 with colour 3 gives
  // "Prefabs/Ball/Ball_1_3"; renumbering either enum changes the paths.
  return "Prefabs/Ball/Ball_" + std::to_string(int(type)) + "_" + std::to_string(int(color));
}

plat::GameObject* BallTemplates::BuildBall(plat::Scene& scene, plat::GameObject* parent,
                                           BallType type, BallColor color) {
  bool cue = type == BallType::Main;
  plat::GameObject* obj = scene.CreateObject(
      "Ball_" + std::to_string(int(type)) + "_" + std::to_string(int(color)), parent);
  obj->SetTag(cue ? TagMgr::MainBall : TagMgr::Ball);
  obj->SetLayer(cue ? LayerMgr::Hide : 0);
  PoolPhysics::SetupBallBody(*obj);

  auto* renderer =
      obj->AddComponent<BallRenderer>(BallArt::LookOf(type, color), LocalDataMgr::BallRadius);
  renderer->sortingOrder = 10;

  if (cue) {
    auto* ctl = obj->AddComponent<MainBallCtl>();
    // The streak behind the moving cue ball, drawn under the balls; hidden until it moves.
    plat::GameObject* trail = scene.CreateObject("Trail", obj);
    auto* line = trail->AddComponent<plat::LineRenderer>();
    line->width = 0.7;
    line->startColor = plat::Color(1, 1, 1, 0);
    line->endColor = plat::Color(1, 1, 1, 0.35f);
    // One below the ball renderer's 10, which keeps the streak under the balls.
    line->sortingOrder = 9;
    trail->AddComponent<CueBallTrail>();
    trail->SetActive(false);
    // The controller keeps a handle because the trail starts inactive and has to be switched on
    // later.
    ctl->trailing = trail->handle();
  } else {
    obj->AddComponent<BallCtl>();
  }
  return obj;
}

plat::GameObject* BallTemplates::BuildSimulationBall(plat::Scene& scene, plat::GameObject* parent,
                                                    bool cue) {
  plat::GameObject* obj = scene.CreateObject(cue ? "SimulateMainBall" : "SimulateBall", parent);
  obj->SetTag(cue ? TagMgr::MainBall : TagMgr::Ball);
  obj->SetLayer(cue ? LayerMgr::Hide : 0);
  PoolPhysics::SetupBallBody(*obj);
  // The two controller types are siblings, so one branch is cast to the base to give the
  // conditional a common type.
  BallCtlBase* ctl = cue ? static_cast<BallCtlBase*>(obj->AddComponent<MainBallCtl>())
                         : obj->AddComponent<BallCtl>();
  // Must come after the body set-up, since it changes a setting on the body, and before any Init,
  // which reads the mark to skip the free-spot search, the random turn and the event subscription.
  ctl->MakeSimulationCopy();
  return obj;
}

void BallTemplates::ResetSimulationBall(plat::GameObject& obj, bool cue) {
  // What a preview may change: the layer (solid on the ghost ball, down a tube), the body's
  // settings (a drop frees its constraints) and the controller's own state.
  obj.SetLayer(cue ? LayerMgr::Hide : 0);
  PoolPhysics::SetupBallBody(obj);
  // The call is virtual, so one base pointer serves both kinds of copy. The base reset leaves the
  // simulation mark set, so the copy need not be marked again.
  if (auto* ctl = obj.GetComponent<BallCtlBase>()) ctl->ResetSimulationCopy();
}

plat::GameObject* BallTemplates::BuildIncidental(plat::Scene& scene, plat::GameObject* parent) {
  plat::GameObject* obj = scene.CreateObject("BallIncidentalCtl", parent);
  obj->SetTag(TagMgr::BallIncidentalCtl);
  obj->SetLayer(LayerMgr::Tigger);
  auto* col = obj->AddComponent<plat::SphereCollider>();
  col->SetRadius(LocalDataMgr::BallRadius);
  // As a trigger it overlaps the ball, whose radius it shares, without pushing it.
  col->SetIsTrigger(true);
  obj->AddComponent<BallIncidentalCtl>();
  return obj;
}

void BallTemplates::Register() {
  const BallType kinds[] = {BallType::Main, BallType::Pure, BallType::Flower, BallType::Black8};
  for (BallType type : kinds)
    for (int c = 0; c <= 7; ++c) {
      auto color = static_cast<BallColor>(c);
      // The loops try 4 kinds with 8 colours, 32 pairs in all; a pair the level reader does not
      // know gets no template.
      if (!LevelReader::IsKnownBall(type, color)) continue;
      plat::TemplateRegistry::Register(PathOf(type, color),
                                       [type, color](plat::Scene& s, plat::GameObject* parent) {
                                         // Type and colour are captured by value because the
                                         // builder runs after the loop variables are gone.
                                         return BuildBall(s, parent, type, color);
                                       });
    }
  for (bool cue : {true, false})
    plat::TemplateRegistry::Register(cue ? kSimulateMainBallPath : kSimulateBallPath,
                                     [cue](plat::Scene& s, plat::GameObject* parent) {
                                       return BuildSimulationBall(s, parent, cue);
                                     });
  plat::TemplateRegistry::Register(kIncidentalPath, [](plat::Scene& s, plat::GameObject* parent) {
    return BuildIncidental(s, parent);
  });
}
