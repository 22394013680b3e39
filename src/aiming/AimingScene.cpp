/*
 * Builds the table-play scene first, then adds the cue controller under its game panel, and
 * registers that builder under the main scene's name.
 */
#include "aiming/AimingScene.h"

#include "aiming/ClubsCtl.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "tableplay/MainScene.h"

void AimingScene::Build(plat::Scene& scene) {
  MainScene::Build(scene);
  scene.CreateObject("ClubsCtl", scene.Find("UI/GamePanel"))->AddComponent<ClubsCtl>();
}

void AimingScene::Register(plat::Engine& engine) {
  engine.RegisterScene(MainScene::kName, Build);
}
