#include "tableplay/MainScene.h"

#include "platform/core/Scene.h"
#include "scoring/RoundMgr.h"
#include "tableplay/BallTemplates.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableTemplate.h"

void MainScene::Build(plat::Scene& scene) {
  PoolPhysics::Install(scene);
  TableTemplate::Register();
  BallTemplates::Register();

  // The camera first: the game manager sizes it at start-up.
  scene.CreateObject(MainCamera::kPath)->AddComponent<MainCamera>();
  plat::GameObject* balls = scene.CreateObject(kBallContainer);
  plat::GameObject* shadows = scene.CreateObject(kBallShadowContainer);

  // The game manager before everything that shares its events, so its handlers run first.
  plat::GameObject* mgrs = scene.CreateObject("Mgrs");
  plat::GameObject* gameObj = scene.CreateObject("GameMgr", mgrs);
  gameObj->SetActive(false);
  auto* game = gameObj->AddComponent<GameMgr>();
  game->ballContainer = balls->handle();
  game->ballShadowContainer = shadows->handle();
  gameObj->SetActive(true);
  scene.CreateObject("RoundMgr", mgrs)->AddComponent<RoundMgr>();
  TableTemplate::BuildBlockMgr(scene, mgrs);

  scene.CreateObject("GamePanel", scene.CreateObject("UI"));
}
