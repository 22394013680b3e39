/*
 * Settles on one camera for the frame, the replay's or the given one, and hands that same camera
 * to the interface and to the kept frame, so both map the world alike.
 */
#include "screens/FrameDrawer.h"

#include "platform/render/Camera.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/ui/KeptFrame.h"
#include "platform/ui/UiSystem.h"
#include "replays/VideoPlayMgr.h"

void FrameDrawer::Draw(plat::Scene& scene, plat::Renderer& renderer, plat::TextRenderer& text,
                       const plat::Camera& mainCamera) {
  plat::Camera drawn = VideoPlayMgr::DrawnCamera(mainCamera);
  if (auto* ui = scene.FindSystem<plat::UiSystem>()) ui->SetWorldCamera(drawn);
  scene.System<plat::KeptFrame>().Draw(renderer, text, drawn, plat::Color::Bytes(8, 14, 24));
}
