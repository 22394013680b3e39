#include "tableplay/LatentBallCtl.h"

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

void LatentBallCtl::Init(const ::Ball& b, int index) {
  ball = b;
  material = "Material/LatentBall/Material_LatentBall_" + std::to_string(int(b.Type)) + "_" +
             std::to_string(int(b.Color));
  text = std::to_string(index);
  transform().SetPosition({b.X, 0, b.Z});
}

void LatentBallCtl::Draw(plat::Renderer& renderer, const plat::Camera& camera) {
  plat::Vec2 c = camera.WorldToScreen(transform().position());
  double r = LocalDataMgr::BallRadius * camera.PixelsPerUnit();
  plat::Color color = LocalDataMgr::GetBallColor(ball.Type, ball.Color);
  color.a = 0.45f;
  renderer.FillCircle(c, r, color);
  renderer.DrawCircle(c, r, std::max(1.0, r * 0.12), plat::Color(1, 1, 1, 0.7f));
}
