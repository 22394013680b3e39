#include "aiming/PhysicsSimulate.h"

#include "aiming/BendLineCtl.h"
#include "aiming/ClubsCtl.h"
#include "foundation/LayerMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCached.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Device.h"
#include "platform/store/Log.h"
#include "progress/UserDataMgr.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/BallCtl.h"
#include "tableplay/BallTemplates.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableCtl.h"

using plat::Vec3;

PhysicsSimulate* PhysicsSimulate::Instance() {
  static plat::SceneCached<PhysicsSimulate> cache(kPath);
  return cache.Get();
}

void PhysicsSimulate::Awake() {
  mainBallTemplate = BallTemplates::kSimulateMainBallPath;
  ballTemplate = BallTemplates::kSimulateBallPath;
  BallTemplates::Register();
  Open = plat::Device::Model() != LocalDataMgr::PreviewOffDeviceModel;
  plat::Engine* engine = plat::Engine::Current();
  if (!engine) return;
  // Beside the main scene, stepped only here; its world never meets the main one.
  scene = engine->CreateScene(kSceneName, true);
  scene->manualStep = true;
  PoolPhysics::Install(*scene);
  physicsScene = &scene->System<plat::PhysicsWorld>();
}

void PhysicsSimulate::Start() {
  if (listening_) return;
  listening_ = true;
  EventMgr::Add(GameEvent::Pow, this, &PhysicsSimulate::Event_Pow);
  EventMgr::Add(GameEvent::UO_UseLengtheningLine, this, &PhysicsSimulate::Event_UseLengtheningLine);
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &PhysicsSimulate::Event_ClearCheckpoint);
}

void PhysicsSimulate::OnDestroy() {
  if (listening_) {
    EventMgr::Remove(GameEvent::Pow, this, &PhysicsSimulate::Event_Pow);
    EventMgr::Remove(GameEvent::UO_UseLengtheningLine, this,
                     &PhysicsSimulate::Event_UseLengtheningLine);
    EventMgr::Remove(GameEvent::ClearCheckpoint, this, &PhysicsSimulate::Event_ClearCheckpoint);
  }
  listening_ = false;
  // The scene goes with its owner (when the engine is ending every scene, it is gone already).
  if (plat::Engine* engine = plat::Engine::Current(); engine && scene) engine->UnloadScene(scene);
  scene = nullptr;
  physicsScene = nullptr;
}

bool PhysicsSimulate::Accepts() const {
  GameMgr* mgr = GameMgr::Instance();
  return Open && !routine.id && scene && mgr && !mgr->isPlayVideo &&
         mgr->GameState == GameState::Operate;
}

void PhysicsSimulate::SimulatePath(double powValue) {
  if (!Accepts()) return;
  routine = StartRoutine(PreviewRoutine(powValue));
}

plat::Routine PhysicsSimulate::PreviewRoutine(double powValue) {
  ClearData();
  co_await plat::WaitSeconds{plat::Time::deltaTime()};
  routine = {};
  // The aim may have become a shot meanwhile; then the Pow handler stopped this routine.
  Simulate(powValue);
}

void PhysicsSimulate::StopPreview() {
  if (routine.id) StopRoutine(routine);
  routine = {};
}

void PhysicsSimulate::ClearData() {
  // Leaving the world as a destroyed copy would: its pairs, contacts and stored impulses go,
  // and whatever it touched hears it leave.
  for (auto& w : ballList)
    if (auto b = w.lock(); b && !b->destroyed()) b->gameObject().SetActive(false);
}

void PhysicsSimulate::DropCopies() {
  for (auto& w : ballList)
    if (auto b = w.lock(); b && !b->destroyed() && scene)
      scene->DestroyImmediate(&b->gameObject());
  ballList.clear();
}

void PhysicsSimulate::Reuse(BallCtlBase& copy, bool cue) {
  plat::GameObject& obj = copy.gameObject();
  obj.SetActive(false);
  BallTemplates::ResetSimulationBall(obj, cue);
  // Back in the world as a new copy enters it: new ids, bodies built again before the step.
  obj.SetActive(true);
}

bool PhysicsSimulate::PrepareTable() {
  if (!scene) return false;
  const int layout = GameMgr::Checkpoint().TableLayout;
  auto copy = tableCtl.lock();
  if (copy && !copy->destroyed() && tableLayout == layout) return true;
  // A level on another layout: the copy must show the table that is really there. The ball
  // copies go too, so that new ones come after the new table as they did after the old.
  DropCopies();
  if (copy && !copy->destroyed()) scene->DestroyImmediate(&copy->gameObject());
  tableCtl.reset();
  const std::string path = "Prefabs/Table/Table_" + std::to_string(layout);
  plat::GameObject* table = plat::TemplateRegistry::Instantiate(path, *scene);
  if (!table) return false;  // logged by the registry
  auto* ctl = table->GetComponent<TableCtl>();
  if (!ctl) {
    plat::Log::Error("PhysicsSimulate: " + path + " has no table controller");
    scene->DestroyImmediate(table);
    return false;
  }
  ctl->MakeSimulationCopy();
  ctl->HideRenderer();
  if (auto area = ctl->areaCtl.lock()) scene->DestroyImmediate(&area->gameObject());
  tableCtl = std::static_pointer_cast<TableCtl>(ctl->shared_from_this());
  tableLayout = layout;
  return true;
}

const std::vector<Vec3>& PhysicsSimulate::Simulate(double powValue) {
  points.clear();
  pointSteps.clear();
  stepsRun = 0;
  ClearData();
  GameMgr* mgr = GameMgr::Instance();
  ClubsCtl* clubs = ClubsCtl::Instance();
  auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
  auto line = bendLine.lock();
  auto finish = [&]() -> const std::vector<Vec3>& {
    if (line) line->SetPos(points);
    return points;
  };
  if (!mgr || !clubs || !main || !main->rgd || !PrepareTable()) return finish();
  // The copy steps exactly as the table's own world does.
  physicsScene->subSteps = mgr->PhysicsSubSteps();

  // The balls to copy, in the order the real balls were made, so every pair of balls meets the
  // same way round.
  std::vector<std::pair<BallCtlBase*, bool>> reals;  // the real ball, whether it is the cue ball
  for (auto& ball : mgr->GetAllBallCtlList()) {
    if (ball == main) reals.emplace_back(main.get(), true);
    else if (ball->Ball.Type != BallType::Main) reals.emplace_back(ball.get(), false);
  }
  // The kept copies serve when they are the same kinds in the same order; else new ones.
  bool keep = ballList.size() == reals.size();
  for (size_t i = 0; keep && i < reals.size(); ++i) {
    auto b = ballList[i].lock();
    keep = b && !b->destroyed() && b->rgd &&
           (dynamic_cast<MainBallCtl*>(b.get()) != nullptr) == reals[i].second;
  }
  if (!keep) DropCopies();
  // Copies standing exactly where the real balls stand, in the state the shot starts them from:
  // every ball put to rest as the cue's strike does (asleep, no slowing timers or cuts due).
  auto copyOf = [&](size_t i) -> BallCtlBase* {
    const BallCtlBase& real = *reals[i].first;
    const bool isCue = reals[i].second;
    if (!real.rgd) return nullptr;  // a kept copy for it stays off the table
    BallCtlBase* ctl = nullptr;
    if (keep) {
      ctl = ballList[i].lock().get();
      Reuse(*ctl, isCue);
    } else {
      plat::GameObject* obj =
          plat::TemplateRegistry::Instantiate(isCue ? mainBallTemplate : ballTemplate, *scene);
      ctl = obj ? obj->GetComponent<BallCtlBase>() : nullptr;
      if (!ctl || !ctl->rgd) {
        if (obj) scene->DestroyImmediate(obj);
        return nullptr;
      }
      ballList.push_back(std::static_pointer_cast<BallCtlBase>(ctl->shared_from_this()));
    }
    ctl->Init(real.Ball);
    ctl->rgd->SetState(real.rgd->GetState());
    ctl->CopyRulesState(real);
    ctl->Rest();
    return ctl;
  };
  BallCtlBase* cue = nullptr;
  for (size_t i = 0; i < reals.size(); ++i)
    if (BallCtlBase* ctl = copyOf(i); ctl && reals[i].second) cue = ctl;
  if (!cue) {
    DropCopies();
    return finish();
  }
  // Until the cue ball turns solid on its ghost ball nothing can touch the sleeping balls, so
  // their contacts are looked for only then (the real table found them when the strike put
  // them to sleep, at the same places): the steps before cost what one ball on the cloth costs.
  for (auto& w : ballList)
    if (auto b = w.lock(); b && b.get() != cue) b->rgd->Sleep(false);

  initialPos = cue->rgd->position();
  isCollision = false;
  auxiliarySpherePos = clubs->auxiliarySpherePos;

  // The strike of the cue (power truncated to hundredths as the shot records it).
  const double p = ClubsCtl::TruncatePower(powValue == -1 ? 0.5 : powValue);
  cue->rgd->AddForceAtPosition(clubs->ShotImpulse(p, UserDataMgr::UserData().NowClubs),
                               clubs->StrikePoint(), plat::ForceMode::Impulse);

  const double reach = LocalDataMgr::GetAuxiliaryLineMaxDistance() + LocalDataMgr::BallRadius;
  const double ghostDistance = Vec3::Distance(initialPos, auxiliarySpherePos);
  int step = 0;
  bool recording = false;
  Vec3 start;
  for (;;) {
    if (cue->collisionAllList.size() > 1) break;
    Vec3 q = cue->rgd->position();
    if (!isCollision && Vec3::Distance(initialPos, q) >= ghostDistance) {
      // Where the real cue ball turns solid: on the ghost ball, speed unchanged.
      cue->rgd->SetPosition(auxiliarySpherePos);
      q = auxiliarySpherePos;
      isCollision = true;
      for (auto& w : ballList)
        if (auto b = w.lock(); b && b.get() != cue && b->rgd->IsSleeping()) b->rgd->Sleep();
      cue->gameObject().SetLayer(LayerMgr::MainBall);
      step = 0;
      start = q;
      recording = true;
    }
    // Short of the ghost ball the cue ball meets nothing but pocket mouths and every other ball
    // sleeps: once it is still (and not dropping), nothing will ever move and no point comes.
    if (!isCollision && stepsRun > 0 && !cue->InBag() && cue->rgd->velocity() == Vec3::Zero() &&
        cue->rgd->angularVelocity() == Vec3::Zero())
      break;
    if (recording) {
      if (points.empty() || Vec3::Distance(q, points.back()) >= kPointSpacing) {
        points.push_back(q);
        pointSteps.push_back(step);
      }
      if (Vec3::Distance(q, start) >= reach) break;
    }
    scene->FixedStep(plat::Time::fixedDeltaTime());
    scene->FlushDestroyed();
    ++stepsRun;
    if (++step >= kMaxSteps) break;
  }
  return finish();
}

void PhysicsSimulate::Event_Pow(const EventPayload&) { StopPreview(); }

void PhysicsSimulate::Event_UseLengtheningLine(const EventPayload&) { SimulatePath(-1); }

void PhysicsSimulate::Event_ClearCheckpoint(const EventPayload&) {
  DropCopies();
  StopPreview();
}
