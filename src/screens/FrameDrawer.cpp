#include "screens/FrameDrawer.h"

#include "platform/render/Camera.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/UiSystem.h"
#include "replays/VideoPlayMgr.h"

void FrameDrawer::Draw(plat::Scene& scene, plat::Renderer& renderer, plat::TextRenderer& text,
                       const plat::Camera& mainCamera) {
  renderer.Clear(plat::Color::Bytes(8, 14, 24));
  plat::Camera drawn = VideoPlayMgr::DrawnCamera(mainCamera);
  plat::SceneRenderer::Draw(scene, renderer, drawn);
  if (auto* ui = scene.FindSystem<plat::UiSystem>()) {
    ui->SetWorldCamera(drawn);
    ui->Draw(renderer, text);
  }
}
