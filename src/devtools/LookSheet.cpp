#include "devtools/LookSheet.h"

#include <filesystem>
#include <functional>
#include <memory>

#include "aiming/ClubsCtl.h"
#include "aiming/GP_PowCtl.h"
#include "aiming/PowSlider.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/store/Log.h"
#include "platform/ui/UiSystem.h"
#include "presentation/BallRenderer.h"
#include "screens/GP_AimingPointWindow.h"
#include "screens/GamePanel.h"
#include "screens/MainSceneSetup.h"
#include "screens/UIMgr.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/MainScene.h"
#include "tableplay/PlayView.h"
#include "tableplay/TableCtl.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kGreen = 0, kBlue = 2;

// One main scene at one screen size, with a way to step it and take pictures.
class Sheet {
 public:
  Sheet(int width, int height, std::filesystem::path dir) : dir_(std::move(dir)) {
    renderer_ = plat::Renderer::Create({.width = width, .height = height, .headless = true});
    if (!renderer_) return;
    text_ = std::make_unique<plat::TextRenderer>(*renderer_);
    MainSceneSetup::Register(engine_, renderer_.get());
    scene_ = engine_.LoadScene(MainScene::kName);
    if (!scene_ || !GameMgr::Instance() || !MainCamera::Instance()) scene_ = nullptr;
  }
  bool ok() const { return scene_ != nullptr; }

  /// Loads `level` and waits until it is on the table with the play screen shown.
  bool Level(int level) {
    MainCamera* cam = MainCamera::Instance();
    cam->camera.viewport = {double(renderer_->width()), double(renderer_->height())};
    MainCamera::FitPlayView(cam->camera);
    GameMgr::Instance()->LoadCheckpoint(level, true, CheckpointType::Normal, false);
    MainSceneSetup::ShowPlayScreen();
    Frames(90);
    return !GameMgr::Instance()->GetAllBallCtlList().empty();
  }

  /// Shows cloth `index` on the table; false when the table has no cloth of that index.
  bool Cloth(int index) {
    auto table = GameMgr::Instance() ? GameMgr::Instance()->GetTable() : nullptr;
    if (!table || index < 0 || index >= int(table->textureList.size())) return false;
    if (!table->textureList[index]) return false;
    table->material.mainTexture = table->textureList[index];
    return true;
  }
  int Cloths() const {
    auto table = GameMgr::Instance() ? GameMgr::Instance()->GetTable() : nullptr;
    return table ? int(table->textureList.size()) : 0;
  }

  /// A ball is on its way down a pocket, below the cloth but not yet gone.
  bool Sinking() const {
    bool sinking = false;
    scene_->ForEachObject([&](plat::GameObject& o) {
      if (!o.activeInHierarchy() || !o.GetComponent<BallRenderer>()) return;
      double y = o.transform().position().y;
      sinking = sinking || (y < -0.5 && y > -BallRenderer::kSinkDepth);
    });
    return sinking;
  }

  /// The power bar held at `v` (0: let go without a shot).
  void HoldPower(double v) {
    scene_->ForEachObject([&](plat::GameObject& o) {
      if (auto* pow = o.GetComponent<GP_PowCtl>()) {
        pow->isTouch = v > 0;
        if (auto slider = pow->slider_pow.lock()) slider->SetValue(v);
        if (v <= 0) pow->OnRelease();
      }
    });
  }

  void Frames(int n) {
    auto* ui = scene_->FindSystem<plat::UiSystem>();
    for (int i = 0; i < n; ++i) {
      if (ui) ui->SetWorldCamera(MainCamera::Instance()->camera);
      engine_.Tick(kFrame);
    }
  }

  /// Draws the frame and writes it as `name`.png; false when it cannot be written.
  bool Picture(const std::string& name) {
    const plat::Camera& cam = MainCamera::Instance()->camera;
    renderer_->Clear(plat::Color::Bytes(8, 14, 24));
    plat::SceneRenderer::Draw(*scene_, *renderer_, cam);
    if (auto* ui = scene_->FindSystem<plat::UiSystem>()) {
      ui->SetWorldCamera(cam);
      ui->Draw(*renderer_, *text_);
    }
    std::string path = (dir_ / (name + ".png")).string();
    if (!renderer_->Screenshot(path)) return false;
    written.push_back(path);
    return true;
  }

  std::vector<std::string> written;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<plat::Renderer> renderer_;
  std::unique_ptr<plat::TextRenderer> text_;
  plat::Engine engine_;
  plat::Scene* scene_ = nullptr;
};

void WriteSize(int width, int height, const std::filesystem::path& dir,
               std::vector<std::string>& out) {
  std::filesystem::create_directories(dir);
  Sheet sheet(width, height, dir);
  if (!sheet.ok() || !sheet.Level(1)) {
    plat::Log::Error("LookSheet: the main scene or level 1 could not be made at " +
                     dir.filename().string());
    return;
  }
  // Every cloth of the shop on the same table.
  for (int i = 0; i < sheet.Cloths(); ++i) {
    if (!sheet.Cloth(i)) continue;
    sheet.Picture("cloth_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  }
  // Lines while aiming and a shot in flight, on green and on blue.
  for (auto [cloth, name] : {std::pair{kGreen, "green"}, std::pair{kBlue, "blue"}}) {
    sheet.Level(1);
    sheet.Cloth(cloth);
    sheet.Picture(std::string("aim_") + name);
    sheet.HoldPower(0.62);
    sheet.Frames(2);
    sheet.Picture(std::string("power_") + name);
    sheet.HoldPower(0);
    // Level 1's first ball goes into the left side pocket with this shot.
    if (ClubsCtl* clubs = ClubsCtl::Instance()) {
      clubs->SetPowDire({-1, 0, 0}, false);
      clubs->Pow(0.17);
    }
    sheet.Frames(24);
    sheet.Picture(std::string("flight_") + name);
    // The first ball seen sinking into a pocket.
    for (int f = 0; f < 900 && !sheet.Sinking(); ++f) sheet.Frames(1);
    if (sheet.Sinking()) sheet.Picture(std::string("drop_") + name);
  }
  // The spin window over the play screen.
  sheet.Level(1);
  if (auto* ui = UIMgr::Instance())
    if (auto panel = ui->gamePanel.lock()) panel->OnTouchPad_Start();
  sheet.Frames(30);
  sheet.Picture("spin_window");
  if (auto* ui = UIMgr::Instance())
    if (auto panel = ui->gamePanel.lock())
      if (auto w = panel->aimingPointWindow.lock()) w->OnBtn_Close();
  // A result window.
  sheet.Level(1);
  PlayView::Get().ShowResult();
  sheet.Frames(60);
  sheet.Picture("result_window");
  out.insert(out.end(), sheet.written.begin(), sheet.written.end());
}

// The title as the program opens on it.
void WriteTitle(int width, int height, const std::filesystem::path& dir,
                std::vector<std::string>& out) {
  Sheet sheet(width, height, dir);
  if (!sheet.ok()) return;
  PlayView::Get().ShowTitlePanel();
  sheet.Frames(60);
  sheet.Picture("title");
  out.insert(out.end(), sheet.written.begin(), sheet.written.end());
}

}  // namespace

std::vector<std::string> LookSheet::WritePictures(const std::string& dir) {
  std::vector<std::string> out;
  for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 1920}}) {
    auto sub = std::filesystem::path(dir) / (std::to_string(w) + "x" + std::to_string(h));
    WriteSize(w, h, sub, out);
    WriteTitle(w, h, sub, out);
  }
  if (out.empty()) plat::Log::Error("LookSheet: no picture could be written into " + dir);
  return out;
}
