#pragma once
// The showcase: pictures of the drawing engine's pieces, and a live table of rolling balls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/BallPainter.h"

namespace plat {
class GameObject;
class Renderer;
class Scene;
class TextRenderer;
}  // namespace plat

/// One ball as the showcase draws it.
struct ShowcaseBall {
  int number = 0;  ///< 0 the cue ball, 1-15 the object balls
  plat::Vec3 pos, vel;
  plat::Quat rot;
};

/// Draws the showcase screens on the game's table (TableTemplate, drawn by TableRenderer). The
/// live screen is that table with the game's physics: a rack is broken, and once every ball
/// rests a new rack is broken. WritePictures renders every screen at 9:16 and 3:4 into PNG files.
class Showcase {
 public:
  Showcase(plat::Renderer& r, plat::TextRenderer& text, BallPainter& painter,
           uint64_t seed = 1);
  ~Showcase();

  /// The three sentences of the text screen: (language name, sentence).
  static std::vector<std::pair<std::string, std::string>> Sentences();

  /// Advances the live table by `dt` seconds (in whole fixed physics steps).
  void Step(double dt);
  /// The balls of the live table still on the cloth, as they are now.
  std::vector<ShowcaseBall> LiveBalls() const;
  /// Draws the live table to the renderer's current size.
  void DrawLive();

  /// Writes every showcase picture at both aspect ratios into `dir` (created when missing),
  /// with a headless renderer. Returns the files written; empty (and logged) on failure.
  static std::vector<std::string> WritePictures(const std::string& dir, uint64_t seed = 1);

 private:
  plat::Camera TableCamera() const;
  /// Builds the live table with a fresh rack and breaks it (rack `rack_`).
  void Rack();
  void DrawTable(const plat::Camera& cam);
  /// Size of interface elements relative to a 720-pixel-wide screen.
  double UiScale() const;
  /// Height of the title band in pixels.
  double Banner() const;
  void DrawTitle(const std::string& title, const std::string& subtitle);
  void DrawBalls(const plat::Camera& cam, const std::vector<ShowcaseBall>& balls);
  void DrawRack();
  void DrawOrientations();
  void DrawAimLine();
  void DrawParticles();
  void DrawTexts();

  plat::Renderer& r_;
  plat::TextRenderer& text_;
  BallPainter& painter_;
  uint64_t seed_;
  std::unique_ptr<plat::Scene> table_;  ///< the live table's own scene
  std::vector<std::pair<int, std::weak_ptr<plat::GameObject>>> live_;  ///< (number, ball)
  double pending_ = 0;  ///< frame time not yet stepped
  double resting_ = 0;  ///< seconds every ball has rested
  uint64_t rack_ = 0;   ///< racks broken so far
};
