#pragma once
// The showcase: pictures of the drawing engine's pieces, and a live table of rolling balls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/BallPainter.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace plat {
class Renderer;
class TextRenderer;
}  // namespace plat

/// One ball of the live table.
struct ShowcaseBall {
  int number = 0;  ///< 0 the cue ball, 1-15 the object balls
  plat::Vec3 pos, vel;
  plat::Quat rot;
};

/// Draws the showcase screens. The live screen is a table whose balls roll slowly and bounce;
/// WritePictures renders every screen at 9:16 and 3:4 into PNG files.
class Showcase {
 public:
  Showcase(plat::Renderer& r, plat::TextRenderer& text, plat::BallPainter& painter,
           uint64_t seed = 1);

  /// How ball `number` looks (0 the cue ball, 8 the black ball, 9-15 striped).
  static plat::BallLook LookOf(int number);
  /// The three sentences of the text screen: (language name, sentence).
  static std::vector<std::pair<std::string, std::string>> Sentences();

  /// Advances the live table by `dt` seconds.
  void Step(double dt);
  /// Draws the live table to the renderer's current size.
  void DrawLive();

  /// Writes every showcase picture at both aspect ratios into `dir` (created when missing),
  /// with a headless renderer. Returns the files written; empty (and logged) on failure.
  static std::vector<std::string> WritePictures(const std::string& dir, uint64_t seed = 1);

 private:
  plat::Camera TableCamera() const;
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
  plat::BallPainter& painter_;
  uint64_t seed_;
  std::vector<ShowcaseBall> live_;
  double time_ = 0;
};
