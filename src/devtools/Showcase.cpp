/*
 * Simulates a break on a pool table that racks itself again, and draws it and several fixed scenes
 * as sample pictures. Rack builds a new physics scene, and Step advances it in fixed steps until
 * the balls rest, then racks again. DrawLive shows that table through LiveBalls; the other screens
 * lay out their own content and do not read the simulation. Each table or ball scene sets a camera
 * first, then draws cloth, balls and the title band, whose height Banner gives to the layouts.
 * WritePictures runs every screen at two sizes and saves them.
 */
#include "devtools/Showcase.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "devtools/PocketDropper.h"
#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GeneratedArt.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/store/Log.h"
#include "presentation/BallArt.h"
#include "tableplay/ClothTextures.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableRenderer.h"
#include "tableplay/TableTemplate.h"

using namespace plat;

namespace {

const Color kCloth = Color::Bytes(14, 92, 84);  // deep blue-green felt behind the ball sheets
const Color kGold = Color::Bytes(236, 196, 108);
const Color kInk = Color::Bytes(236, 240, 236);
const Color kMuted = Color::Bytes(168, 190, 184);
const int kSentenceId = 1;    // "Pocket every ball to win the level!" in the language table
const int kPromptId = 20003;  // a prompt of the play screen ("Pass level 10 to unlock this!")

// Standard rack order, apex first, row by row.
const int kRack[15] = {1, 9, 2, 10, 8, 3, 11, 7, 14, 4, 5, 13, 15, 6, 12};

constexpr double kHalfLength = TableTemplate::kHalfLength;
// From the edge of the playing area to the outer edge of the rail; TableCamera adds it on every
// side.
constexpr double kBorder = TableTemplate::kCushionDepth + TableTemplate::kRailWidth;

// The far right corner pocket's hole (upper right on the screen).
Vec3 FarRightPocket() {
  // The corner with both the largest x and the largest z has the greatest sum. The start value is
  // so low that the first pocket always replaces it.
  Vec3 best{-1e9, 0, -1e9};
  for (auto& p : TableTemplate::Pockets())
    if (p.hole.x + p.hole.z > best.x + best.z) best = p.hole;
  return best;
}

// Positions of a racked triangle with its apex at `apex`, rows growing toward +z.
std::vector<Vec3> RackPositions(Vec3 apex) {
  // Row n holds n + 1 balls centred on the apex's x. Row 1 sits at x -0.51 and +0.51 and 0.883
  // further along z, which puts each of its balls exactly 1.02 from the apex. The 15 places come
  // out in the order of kRack.
  std::vector<Vec3> out;
  const double d = 1.02;  // ball diameter plus a hair
  for (int row = 0; row < 5; ++row)
    for (int i = 0; i <= row; ++i)
      out.push_back(apex + Vec3{(i - row / 2.0) * d, 0, row * d * std::sqrt(3.0) / 2});
  return out;
}

// A natural resting orientation: number mostly up, random turn and a little tilt.
Quat RestingOrientation(std::mt19937& rng) {
  // Yaw takes degrees while AxisAngle takes radians: a tilt of 0.55 is about 31 degrees. Each call
  // advances rng, so adding or reordering balls changes how the later ones lie.
  std::uniform_real_distribution<double> yaw(0, 360), tilt(-0.55, 0.55);
  return Quat::Yaw(yaw(rng)) * Quat::AxisAngle({1, 0, 0}, tilt(rng)) *
         Quat::AxisAngle({0, 0, 1}, tilt(rng));
}

// Sets the viewport alone; the caller still has to choose the half height and position before it
// converts any points.
Camera MakeCamera(const Renderer& r) {
  Camera c;
  c.viewport = {double(r.width()), double(r.height())};
  return c;
}

}  // namespace

Showcase::Showcase(Renderer& r, TextRenderer& text, BallPainter& painter, uint64_t seed)
    : r_(r), text_(text), painter_(painter), seed_(seed) {
  Rack();
}

Showcase::~Showcase() = default;

// Replaces the whole table, so handles, timers and balls from the previous rack are void after
// this call. It runs from the constructor, which means there is a table before the first Step or
// draw.
void Showcase::Rack() {
  live_.clear();
  table_ = std::make_unique<Scene>("ShowcaseTable");
  PoolPhysics::Install(*table_);
  TableTemplate::Build(*table_, nullptr);
  pending_ = resting_ = 0;
  // rack_ goes up with each rack, so successive breaks differ while the same starting seed repeats
  // the same series. The multiplication spreads neighbouring seeds apart: sums of 0 and 1 become 1
  // and 2654435762.
  std::mt19937 rng(uint32_t((seed_ + rack_++) * 2654435761u + 1));
  // The cue ball must stay first in this list, because the break below takes it from the front of
  // live_.
  std::vector<ShowcaseBall> balls{{0, {0, 0, -kHalfLength * 0.5}, {}, RestingOrientation(rng)}};
  auto pos = RackPositions({0, 0, kHalfLength * 0.5});
  for (int i = 0; i < 15; ++i) balls.push_back({kRack[i], pos[i], {}, RestingOrientation(rng)});
  for (auto& b : balls) {
    GameObject* go = table_->CreateObject("Ball_" + std::to_string(b.number));
    go->SetTag(b.number == 0 ? TagMgr::MainBall : TagMgr::Ball);
    go->SetLayer(b.number == 0 ? LayerMgr::MainBall : 0);
    go->transform().SetPosition(b.pos);
    go->transform().SetRotation(b.rot);
    PoolPhysics::SetupBallBody(*go);
    // Step and LiveBalls use this component on each ball without testing for it, so no ball may go
    // into live_ without one.
    go->AddComponent<PocketDropper>();
    live_.emplace_back(b.number, go->handle());
  }
  // The break: the cue ball hard at the apex, a little off line.
  std::uniform_real_distribution<double> off(-0.03, 0.03);
  // The sideways part of at most 0.03 turns the shot by up to about 1.7 degrees, enough to make
  // each break run differently.
  Vec3 dir = Vec3{off(rng), 0, 1}.Normalized();
  if (auto cue = live_.front().second.lock())
    cue->GetComponent<Rigidbody>()->AddForce(dir * 70, ForceMode::Impulse);
}

// Pairs a language's name with the sentence in it, skipping languages without a text. The list is
// never empty, as the English sentence stands in when nothing is found. Init is called here, ahead
// of the prompts that DrawTexts looks up after this.
std::vector<std::pair<std::string, std::string>> Showcase::Sentences() {
  LocalDataMgr::Init();
  std::vector<std::pair<std::string, std::string>> out;
  const char* names[3] = {"中文", "English", "Português"};
  for (int language = 0; language < 3; ++language) {
    std::string text = LocalDataMgr::GetLanguageText(kSentenceId, language);
    if (!text.empty()) out.emplace_back(names[language], text);
  }
  if (out.empty()) {
    Log::Warning("Showcase: text " + std::to_string(kSentenceId) +
                 " is not in the language table; showing the English sentence");
    out.emplace_back("English", "Pocket every ball to win the level!");
  }
  return out;
}

void Showcase::Step(double dt) {
  // Written as a negation so that NaN is turned away together with zero and negative times.
  if (!(dt > 0) || !table_) return;
  pending_ = std::min(pending_ + dt, 0.25);  // a long stall does not replay seconds at once
  // Time left over below one fixed step stays in pending_ for the next call, so the simulation
  // does not depend on how the caller's frames are cut.
  for (; pending_ >= PoolPhysics::kFixedStep; pending_ -= PoolPhysics::kFixedStep) {
    table_->FixedStep(PoolPhysics::kFixedStep);
    table_->FlushDestroyed();
    bool moving = false;
    for (auto& [number, ball] : live_) {
      auto go = ball.lock();
      auto* rb = go ? go->GetComponent<Rigidbody>() : nullptr;
      // A pocketed ball may still be falling down its tube; counting it would hold up the next
      // rack.
      if (!rb || go->GetComponent<PocketDropper>()->pocketed) continue;
      // A ball spinning on the spot has no velocity but still counts as moving.
      moving = moving || (!rb->IsSleeping() && (rb->velocity().SqrLength() > 0 ||
                                                rb->angularVelocity().SqrLength() > 0));
    }
    // Counts simulated seconds of unbroken rest; one moving ball sets it back to zero.
    resting_ = moving ? 0 : resting_ + PoolPhysics::kFixedStep;
    // Everything has come to rest for a moment: rack again and break.
    if (resting_ > 1.5) {
      Rack();
      // Rack has just replaced table_ and live_ and cleared pending_, so the loop must not go on
      // with the old state.
      return;
    }
  }
}

// Leaves a ball out from the moment it enters a pocket's mouth, so it is not drawn while it falls
// through the tube.
std::vector<ShowcaseBall> Showcase::LiveBalls() const {
  std::vector<ShowcaseBall> out;
  for (auto& [number, ball] : live_) {
    auto go = ball.lock();
    if (!go || go->GetComponent<PocketDropper>()->pocketed) continue;
    out.push_back({number, go->transform().position(), {}, go->transform().rotation()});
  }
  return out;
}

Camera Showcase::TableCamera() const {
  Camera cam = MakeCamera(r_);
  // The whole table, rails included, below the title band.
  double hw = TableTemplate::kHalfWidth + kBorder + 0.4, hl = kHalfLength + kBorder + 0.6;
  double w = cam.viewport.x, h = cam.viewport.y;
  // Half the height is kept for the table even when the band would take more: at 100 pixels high
  // the band is 60, and the table gets 50 rather than 40.
  double free = std::max(h - Banner(), h * 0.5);
  // Largest scale at which the table fits the width and the free height below the band.
  double ppu = std::min(w / (2 * hw), free / (2 * hl));
  cam.orthographicHalfHeight = h / (2 * ppu);
  // Moving the camera toward +z pushes the table down the screen by half the reserved height. At
  // 720x1280 the band is 150, so the centre moves from 640 to 715, the middle of the space from
  // 150 to 1280.
  cam.position = {0, 50, (h - free) * 0.5 / ppu};
  return cam;
}

void Showcase::DrawTable(const Camera& cam) {
  TableRenderer::DrawTable(r_, cam, ClothTextures::Get(0).get());
}

// Balls are one unit across, hence the 0.5. Shadows get a pass of their own before the balls, or a
// later ball's shadow would fall on top of a neighbour already drawn.
void Showcase::DrawBalls(const Camera& cam, const std::vector<ShowcaseBall>& balls) {
  double radius = 0.5 * cam.PixelsPerUnit();
  for (auto& b : balls) painter_.DrawShadow(r_, cam.WorldToScreen(b.pos), radius);
  for (auto& b : balls)
    painter_.DrawBall(r_, BallArt::LookOfNumber(b.number), b.rot, cam.WorldToScreen(b.pos),
                      radius);
}

// 1 at 720x1280 and 1.5 at 1080x1920. The tighter side decides, so 960x1280 also gives 1.
double Showcase::UiScale() const {
  return std::clamp(std::min(r_.width() / 720.0, r_.height() / 1280.0), 0.4, 3.0);
}

double Showcase::Banner() const { return 150 * UiScale(); }

void Showcase::DrawTitle(const std::string& title, const std::string& subtitle) {
  double w = r_.width(), s = UiScale(), band = Banner();
  r_.FillRect({0, 0, w, band}, {0.02f, 0.03f, 0.05f, 0.55f});
  r_.DrawLine({0, band}, {w, band}, 2, {kGold.r, kGold.g, kGold.b, 0.6f});
  TextStyle big{.size = int(46 * s), .color = kInk, .align = TextAlign::Center, .shadow = true};
  big.bold = true;
  text_.Draw(title, {w / 2, 28 * s}, big);
  TextStyle small{.size = int(24 * s), .color = kMuted, .align = TextAlign::Center};
  // The subtitle wraps 30 scaled pixels short of either edge.
  small.wrapWidth = int(w - 60 * s);
  text_.Draw(subtitle, {w / 2, 96 * s}, small);
}

// Shows the balls wherever the last fixed step left them. WritePictures never calls Step, so its
// table picture has the rack still whole before the break.
void Showcase::DrawLive() {
  Camera cam = TableCamera();
  DrawTable(cam);
  DrawBalls(cam, LiveBalls());
  DrawTitle("Velvet Cue", "Sixteen balls rolling on the cloth");
}

void Showcase::DrawRack() {
  Camera cam = MakeCamera(r_);
  cam.orthographicHalfHeight = Camera::FitHalfHeight(cam.viewport.x, cam.viewport.y, 4.6);
  cam.position = {0, 50, kHalfLength * 0.5 + 1.2};
  DrawTable(cam);
  // A generator of its own, apart from the one in Rack, makes this picture depend on the seed
  // alone and not on how long the table has been running.
  std::mt19937 rng(uint32_t(seed_ + 11));
  std::vector<ShowcaseBall> balls;
  auto pos = RackPositions({0, 0, kHalfLength * 0.5});
  for (int i = 0; i < 15; ++i) balls.push_back({kRack[i], pos[i], {}, RestingOrientation(rng)});
  // Keeps the cue ball in view on wide screens: it lies 3.6 before the apex, but at least 1.6
  // above the bottom edge. With that edge 4 units before the apex it would move up to 2.4.
  double bottom = cam.ScreenToWorld({0, cam.viewport.y}).z;
  balls.push_back({0,
                   {-0.4, 0, std::max(kHalfLength * 0.5 - 3.6, bottom + 1.6)},
                   {},
                   RestingOrientation(rng)});
  DrawBalls(cam, balls);
  DrawTitle("All sixteen balls", "The cue ball and the object balls 1-15 at rest on the cloth");
}

void Showcase::DrawOrientations() {
  // The felt is made at 2048 pixels a side at most and stretched over larger screens; without it
  // the screen goes on with the cleared background.
  if (auto felt = GeneratedArt::Felt(r_, std::min(r_.width(), 2048), std::min(r_.height(), 2048),
                                     kCloth, 3))
    r_.DrawSprite(*felt, {0, 0, double(r_.width()), double(r_.height())});
  DrawTitle("Two orientations of every ball",
            "Left: slightly tilted. Right: turned by 125 degrees");
  const int cols = 4, rows = 4;
  double top = Banner() + 40, cellW = r_.width() / double(cols),
         cellH = (r_.height() - top - 30) / rows;
  // Two balls sit side by side at 1.15 radii from the cell's centre, so the pair reaches 2.15
  // radii out. At 0.215 of the width that is 0.462, about the panel's half width of 0.46. At
  // 720x1280 cells are 180 by 265 and the radius is 38.7.
  double radius = std::min(cellW * 0.215, cellH * 0.27);
  TextStyle label{.size = 22, .color = kGold, .align = TextAlign::Center, .shadow = true};
  const Quat a = Quat::Yaw(18) * Quat::AxisAngle({1, 0, 0}, 0.42);
  // Turns the pose a by a further 125 degrees about a slanted axis, so the second ball shows a
  // side the first one hides.
  const Quat b = Quat::AxisAngle(Vec3{1, 0.2, 0.7}.Normalized(), 125 * M_PI / 180) * a;
  for (int n = 0; n < 16; ++n) {
    // n % cols is the column and n / cols the row: ball 5 is in column 1 of row 1, centred 1.5
    // cells across.
    double cx = (n % cols + 0.5) * cellW, cy = top + (n / cols + 0.45) * cellH;
    r_.FillRoundedRect({cx - cellW * 0.46, cy - cellH * 0.42, cellW * 0.92, cellH * 0.84}, 14,
                       {0, 0, 0, 0.16f});
    BallLook look = BallArt::LookOfNumber(n);
    painter_.Draw(r_, look, a, {cx - radius * 1.15, cy - radius * 0.2}, radius);
    painter_.Draw(r_, look, b, {cx + radius * 1.15, cy - radius * 0.2}, radius);
    text_.Draw(n == 0 ? "cue" : std::to_string(n), {cx, cy + radius * 1.05}, label);
  }
}

void Showcase::DrawAimLine() {
  Camera cam = TableCamera();
  DrawTable(cam);
  double k = cam.PixelsPerUnit();
  Vec3 cue{-4.0, 0, -11.0}, target{5.2, 0, 13.0};
  Vec3 pocket = FarRightPocket();
  Vec3 d = (pocket - target).Normalized();
  // One ball diameter behind the target on the line to the pocket: the cue ball's centre at the
  // moment of contact.
  Vec3 ghost = target - d * 1.0;
  // Bank off the right cushion: aim at the ghost point mirrored in the cushion line.
  double wall = TableTemplate::kHalfWidth - 0.5;
  Vec3 mirrored{2 * wall - ghost.x, 0, ghost.z};
  // The share of the way to the mirrored point at which the line crosses the wall. With the wall
  // at 8, the cue ball at -4 and the ghost at 5, the mirror image is at 11 and f is 12 / 15 = 0.8.
  // Reflecting the rest of the line leads to the real ghost.
  double f = (wall - cue.x) / (mirrored.x - cue.x);
  Vec3 bank = cue + (mirrored - cue) * f;
  std::vector<Vec2> path{cam.WorldToScreen(cue), cam.WorldToScreen(bank), cam.WorldToScreen(ghost)};
  auto dash = GeneratedArt::Dash(r_);
  auto arrow = GeneratedArt::Arrow(r_);
  r_.DrawTiledLine(path, {{1, 1, 1, 0.95f}, {1, 1, 1, 0.85f}, {1, 1, 1, 0.7f}}, 0.42 * k,
                   dash.get(), 0.9 * k);
  // Ghost ball where the cue ball meets the object ball.
  Vec2 g = cam.WorldToScreen(ghost);
  r_.FillCircle(g, 0.5 * k, {1, 1, 1, 0.14f});
  r_.DrawCircle(g, 0.5 * k, 0.09 * k, {1, 1, 1, 0.85f});
  // Incidence line in the struck ball's colour, fading out toward the pocket.
  Color c = BallArt::LookOfNumber(3).color;
  // Stops short of the hole's centre, as the line starts 0.6 from the target's centre, just clear
  // of its 0.5 radius.
  Vec3 end = pocket - d * 0.4;
  r_.DrawTiledLine({cam.WorldToScreen(target + d * 0.6), cam.WorldToScreen(end)},
                   {{c.r * 1.3f, c.g * 1.3f, c.b * 1.3f, 1}, {c.r, c.g, c.b, 0}}, 0.7 * k,
                   arrow.get(), 0.7 * k);
  std::mt19937 rng(uint32_t(seed_ + 5));
  std::vector<ShowcaseBall> balls{{0, cue, {}, RestingOrientation(rng)},
                                  {3, target, {}, RestingOrientation(rng)},
                                  {12, {-5.5, 0, 6.0}, {}, RestingOrientation(rng)},
                                  {6, {-6.0, 0, -3.0}, {}, RestingOrientation(rng)},
                                  {8, {-1.5, 0, 15.5}, {}, RestingOrientation(rng)}};
  // The cue behind the cue ball, pointing along the first leg of the path.
  Vec3 aim = (bank - cue).Normalized(), across{-aim.z, 0, aim.x};
  // A screen point `back` units behind the cue ball's centre and `half` units to the side. The cue
  // is layered: the shaft first, then the dark butt from 10 to 16, then the tip from 0.75, which
  // leaves a gap of 0.25 to the ball.
  auto at = [&](double back, double half) {
    return cam.WorldToScreen(cue - aim * back + across * half);
  };
  r_.FillPolygon({at(0.9, 0.13), at(16, 0.3), at(16, -0.3), at(0.9, -0.13)},
                 Color::Bytes(226, 196, 146));
  r_.FillPolygon({at(10, 0.24), at(16, 0.3), at(16, -0.3), at(10, -0.24)},
                 Color::Bytes(60, 30, 20));
  r_.FillPolygon({at(0.75, 0.13), at(0.95, 0.13), at(0.95, -0.13), at(0.75, -0.13)},
                 Color::Bytes(70, 110, 190));
  DrawBalls(cam, balls);
  DrawTitle("Aim line", "Banked off a cushion to the ghost ball; arrows to the pocket");
}

void Showcase::DrawParticles() {
  Camera cam = MakeCamera(r_);
  cam.orthographicHalfHeight = Camera::FitHalfHeight(cam.viewport.x, cam.viewport.y, 5.5);
  Vec3 pocket = FarRightPocket();
  // Put the pocket near the upper right, below the title band.
  double k = cam.PixelsPerUnit();
  Vec2 want{cam.viewport.x * 0.74, Banner() + cam.viewport.y * 0.16};
  // Solves for the camera position that puts the pocket at `want`. At 720x1280 that point is 172.8
  // pixels right of the middle and 285.2 above it, so the camera sits that far left of and below
  // the pocket, divided by k into table units.
  cam.position = {pocket.x - (want.x - cam.viewport.x / 2) / k, 50,
                  pocket.z + (want.y - cam.viewport.y / 2) / k};
  DrawTable(cam);
  // Sparks and glitter bursting out of the pocket a third of a second after a ball dropped.
  ParticleSettings sparks;
  sparks.lifetime = 0.9;
  sparks.speedMin = 4;
  sparks.speedMax = 13;
  sparks.direction = 225;  // back onto the table
  sparks.spread = 150;
  sparks.drag = 1.6;
  sparks.startSize = 0.32;
  sparks.endSize = 0.08;
  sparks.stretch = 0.35;
  sparks.startColor = {1.0f, 0.85f, 0.45f, 1};
  sparks.endColor = {1.0f, 0.35f, 0.1f, 0};
  ParticleSystem burst(sparks, uint32_t(seed_));
  // Copied once the sparks are fully set, so glitter shares their lifetime, direction, spread and
  // drag; the changes below touch glitter alone.
  ParticleSettings glitter = sparks;
  glitter.speedMin = 2;
  glitter.speedMax = 8;
  glitter.startSize = 0.25;
  glitter.stretch = 0;
  glitter.startColor = {1, 1, 1, 1};
  glitter.endColor = {0.6f, 0.9f, 1, 0};
  ParticleSystem shine(glitter, uint32_t(seed_ + 1));
  // Particles live in the table's plane, so the second coordinate here is z and not height.
  Vec2 at{pocket.x, pocket.z};
  burst.Burst(at, 180);
  shine.Burst(at, 90);
  // Sixteen steps make about 0.27 s of a 0.9 s lifetime, which catches the particles in flight,
  // well before they fade out.
  for (int i = 0; i < 16; ++i) burst.Step(1 / 60.0), shine.Step(1 / 60.0);
  Vec2 p = cam.WorldToScreen(pocket);
  r_.SetBlendMode(BlendMode::Additive);
  r_.DrawCircle(p, 2.4 * k, 0.14 * k, {1, 0.8f, 0.4f, 0.22f});
  r_.DrawCircle(p, 1.7 * k, 0.08 * k, {1, 0.9f, 0.6f, 0.16f});
  // The blend mode stays set on the renderer, so it goes back to alpha before the particles, balls
  // and title are drawn.
  r_.SetBlendMode(BlendMode::Alpha);
  burst.Draw(r_, nullptr, &cam);
  shine.Draw(r_, nullptr, &cam);
  std::mt19937 rng(uint32_t(seed_ + 9));
  DrawBalls(cam, {{5, {pocket.x - 4.2, 0, pocket.z - 6.5}, {}, RestingOrientation(rng)},
                  {0, {pocket.x - 6.0, 0, pocket.z - 9.5}, {}, RestingOrientation(rng)}});
  DrawTitle("Particle burst", "Sparks and glitter from a pocket, the same for the same seed");
}

void Showcase::DrawTexts() {
  if (auto felt = GeneratedArt::Felt(r_, std::min(r_.width(), 2048), std::min(r_.height(), 2048),
                                     kCloth, 5))
    r_.DrawSprite(*felt, {0, 0, double(r_.width()), double(r_.height())});
  DrawTitle("Three languages", "The same sentence in Chinese, English and Portuguese");
  double w = r_.width(), y = Banner() + 60, margin = 40;
  TextStyle label{.size = 24, .color = kGold, .align = TextAlign::Left};
  TextStyle body{
      .size = w < 900 ? 38 : 44, .color = kInk, .align = TextAlign::Left, .shadow = true};
  // Text starts 28 inside the box, so this width leaves 20 free on the right.
  body.wrapWidth = int(w - 2 * margin - 48);
  for (auto& [language, sentence] : Sentences()) {
    Vec2 size = text_.Measure(sentence, body);
    // Measured before drawing because the box goes underneath. The sentence starts 62 down and
    // leaves 30 below it; y then moves on by the box and a gap of 28.
    double h = 24 + 40 + size.y + 28;
    r_.FillRoundedRect({margin, y, w - 2 * margin, h}, 18, {0.01f, 0.04f, 0.05f, 0.45f});
    r_.FillRect({margin, y + 12, 6, h - 24}, kGold);
    text_.Draw(language, {margin + 28, y + 20}, label);
    text_.Draw(sentence, {margin + 28, y + 62}, body);
    y += h + 28;
  }
  // The play screen's kinds of text: outlined, centred and wrapped.
  TextStyle banner{.size = 64,
                   .color = kGold,
                   .align = TextAlign::Center,
                   .outline = 3,
                   .outlineColor = Color::Bytes(60, 30, 10)};
  banner.bold = true;
  text_.Draw("Combo ×3!  连击！", {w / 2, y + 10}, banner);
  TextStyle note{.size = 26, .color = kMuted, .align = TextAlign::Center};
  note.wrapWidth = int(w - 2 * margin);
  text_.Draw("Ação, você, à noite — ÀÉÍÓÚ ãõ âêô ç · 台球 · €1.000", {w / 2, y + 110}, note);
  // A prompt as the play screen shows it, in each language, where there is room.
  TextStyle toast{.size = 26, .color = kInk, .align = TextAlign::Center};
  double ty = y + 190;
  for (int language = 0; language < 3; ++language) {
    std::string s = LocalDataMgr::GetLanguageText(kPromptId, language);
    Vec2 size = text_.Measure(s, toast);
    // Stops at the first prompt that is missing or would end within 20 pixels of the bottom, so
    // later languages are not tried either.
    if (s.empty() || ty + size.y + 24 > r_.height() - 20) break;
    double pw = size.x + 56, ph = size.y + 24;
    r_.FillRoundedRect({w / 2 - pw / 2, ty, pw, ph}, ph / 2, {0.02f, 0.03f, 0.04f, 0.72f});
    text_.Draw(s, {w / 2, ty + 12}, toast);
    ty += ph + 16;
  }
}

// An empty result means failure, even if some files were already saved before a renderer or a
// screenshot failed.
std::vector<std::string> Showcase::WritePictures(const std::string& dir, uint64_t seed) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // This test decides, not the error code of the call above, so a folder that already exists is
  // fine.
  if (!std::filesystem::is_directory(dir, ec)) {
    Log::Error("Showcase: cannot create the folder " + dir);
    return {};
  }
  struct Aspect {
    const char* name;
    int w, h;
  };
  std::vector<std::string> written;
  for (Aspect a : {Aspect{"9x16", 720, 1280}, Aspect{"3x4", 960, 1280}}) {
    auto r = Renderer::Create({.width = a.w, .height = a.h, .headless = true});
    if (!r) return {};
    TextRenderer text(*r);
    BallPainter painter;
    // A new Showcase with the same seed for each size gives both sizes the same rack and the same
    // ball orientations.
    Showcase show(*r, text, painter, seed);
    struct Screen {
      const char* name;
      void (Showcase::*draw)();
    };
    for (Screen s :
         {Screen{"balls_rest", &Showcase::DrawRack},
          Screen{"balls_orientations", &Showcase::DrawOrientations},
          Screen{"aim_line", &Showcase::DrawAimLine}, Screen{"particles", &Showcase::DrawParticles},
          Screen{"text", &Showcase::DrawTexts}, Screen{"table", &Showcase::DrawLive}}) {
      r->Clear(Color::Black());
      (show.*s.draw)();
      // Joins screen and aspect, for example balls_rest_9x16.png.
      std::string file =
          (std::filesystem::path(dir) / (std::string(s.name) + "_" + a.name + ".png")).string();
      if (!r->Screenshot(file)) return {};
      written.push_back(file);
    }
  }
  return written;
}
