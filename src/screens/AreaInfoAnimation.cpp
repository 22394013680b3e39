/*
 * Builds and plays the ring-reward picture: a coroutine sets the order and tweens do the motion.
 * Create lays out the rings and records each ball's resting place; PlayAnimation resets the
 * picture, stores the callback and starts Play, which hands one ball at a time to AnimateBall. The
 * per-ring lists share one index and hold weak handles, so an object is checked before it is used.
 * Moves and turns are tied to the balls and the count-ups to this component's object, which is how
 * Reset finds them.
 */
#include "screens/AreaInfoAnimation.h"

#include <cmath>

#include "foundation/Tools.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "screens/HandleOf.h"
#include "screens/UIMgr.h"
#include "tableplay/GameMgr.h"

namespace {

constexpr int kRings = 3;
constexpr double kMoveTime = 0.5, kCountTime = 1.0;
// The ball icons used: striped balls, so that their roll shows.
constexpr int kBallNumber[kRings] = {9, 10, 11};

plat::Quat TurnZ(double degrees) { return plat::Quat::AxisAngle({0, 0, 1}, degrees * M_PI / 180.0); }

// The returned pointer does not keep the object alive, so use it at once and don't store it. Null
// comes back for an object that is gone or has no rect.
plat::RectTransform* RectOf(const std::weak_ptr<plat::GameObject>& o) {
  auto g = o.lock();
  return g ? g->GetComponent<plat::RectTransform>() : nullptr;
}

}  // namespace

AreaInfoAnimation* AreaInfoAnimation::Create(plat::GameObject* parent, plat::Renderer* r) {
  plat::UiBuilder b(parent->scene(), r);
  plat::RectTransform* box = b.MakeRect(parent, "AreaInfoAnimation", {820, 300}, {0, 0});
  auto* anim = box->gameObject().AddComponent<AreaInfoAnimation>();
  // The inner ring on the right: the balls roll in from the left, outer ring first.
  const plat::Color ringColor[kRings] = {plat::UiStyle::Gold, plat::Color::Bytes(120, 200, 255),
                                         plat::Color::Bytes(200, 200, 200)};
  for (int ring = 0; ring < kRings; ++ring) {
    // Ring 0 lands at x = 260, ring 1 at 0 and ring 2 at -260. AreaInfoWindow uses the same
    // formula for its reward labels, so change both together.
    const double x = (1 - ring) * 260.0;
    plat::Image* target = b.MakeImage(&box->gameObject(), "Ring" + std::to_string(ring),
                                      {150, 150}, {x, 60}, nullptr, ringColor[ring]);
    target->cornerRadius = 75;
    target->color.a = 0.35f;
    target->raycastTarget = false;
    plat::Image* line = b.MakeImage(&box->gameObject(), "Line" + std::to_string(ring), {8, 70},
                                    {x, -50}, nullptr, ringColor[ring]);
    line->raycastTarget = false;
    line->gameObject().SetActive(false);
    anim->lineGoList.push_back(line->gameObject().handle());
    plat::Text* number = b.MakeText(&box->gameObject(), "Number" + std::to_string(ring), "0",
                                    {240, 60}, {x, -115}, 44, ringColor[ring]);
    number->bold = true;
    number->outline = 2;
    anim->numberTextList.push_back(HandleOf(number));
    plat::Image* ball = b.MakeImage(&box->gameObject(), "Ball" + std::to_string(ring), {100, 100},
                                    {x, 60}, nullptr, plat::Color::White());
    ball->cornerRadius = 50;
    ball->raycastTarget = false;
    ball->gameObject().SetActive(false);
    ball->transform().SetLocalRotation(TurnZ(180));
    anim->ballGoList.push_back(ball->gameObject().handle());
  }
  for (auto& ball : anim->ballGoList) {
    plat::RectTransform* rt = RectOf(ball);
    anim->oldBallPos.push_back(rt ? rt->anchoredPosition : plat::Vec2{});
  }
  return anim;
}

void AreaInfoAnimation::PlayAnimation(std::function<void()> done) {
  // Must come before the callback is stored, because Reset clears `call`.
  Reset();
  call = std::move(done);
  // The ball icons are generated with the scene; pick them up once they exist.
  UIMgr* ui = UIMgr::Instance();
  for (int ring = 0; ring < kRings && ui; ++ring) {
    auto ball = ballGoList[ring].lock();
    plat::Image* image = ball ? ball->GetComponent<plat::Image>() : nullptr;
    // The size test guards the index: ball 11 needs at least 12 sprites in the list. A ball
    // without a picture stays a plain white disc.
    if (image && !image->sprite && size_t(kBallNumber[ring]) < ui->ballSpriteList.size())
      image->sprite = ui->ballSpriteList[kBallNumber[ring]];
  }
  routine_ = StartRoutine(Play());
}

plat::Routine AreaInfoAnimation::Play() {
  // Ring 2 appears in its place; each next ball starts where the previous one stopped.
  const struct { int ring, from; double move, wait; } steps[] = {
      {2, 2, 0, 0.1}, {1, 2, kMoveTime, 0.5}, {0, 1, kMoveTime, 1.0}};
  // The balls start at about 0, 0.1 and 0.6 s. Ball 0 rolls from x = 0 to 260 and arrives near 1.1
  // s; the last wait ends near 1.6 s, while its one-second count-up is still running.
  for (const auto& s : steps) {
    if (plat::RectTransform* rt = RectOf(ballGoList[s.ring])) rt->anchoredPosition = oldBallPos[s.from];
    AnimateBall(s.ring, s.move);
    co_await plat::WaitSeconds{s.wait};
  }
  // State is cleared before the callback runs, so Running() is already false inside it, and a
  // callback that calls PlayAnimation again neither stops the routine it is called from nor loses
  // its new `call`.
  routine_ = {};
  auto done = std::move(call);
  call = {};
  if (done) done();
}

void AreaInfoAnimation::AnimateBall(int ring, double moveTime) {
  auto ball = ballGoList[ring].lock();
  plat::RectTransform* rt = RectOf(ballGoList[ring]);
  plat::Engine* engine = plat::Engine::Current();
  if (!ball || !rt || !engine) return;
  ball->SetActive(true);
  if (auto t = numberTextList[ring].lock()) t->text = "0";
  auto& tweens = engine->tweens();
  std::weak_ptr<plat::GameObject> line = lineGoList[ring];
  std::weak_ptr<plat::Text> number = numberTextList[ring];
  std::weak_ptr<plat::GameObject> self = gameObject().handle();
  const int64_t reward = LocalDataMgr::GetAreaBaseReward(GameMgr::Checkpoint().ID, ring);
  plat::RectTransform::MoveTo(tweens, *ball, oldBallPos[ring], moveTime)
      .OnComplete([line, number, self, reward] {
        auto owner = self.lock();
        plat::Engine* e = plat::Engine::Current();
        if (!owner || !e) return;
        if (auto l = line.lock()) l->SetActive(true);
        // Getter and setter share this value, so the count goes on from the last number written;
        // the text shows only its whole part.
        auto shown = std::make_shared<double>(0);
        e->tweens()
            .Float(owner.get(), [shown] { return *shown; },
                   [shown, number](double v) {
                     *shown = v;
                     if (auto t = number.lock())
                       t->text = Tools::Convert_Gold(int64_t(std::trunc(v)));
                   },
                   double(reward), kCountTime)
            .SetEase(plat::Ease::Linear);
      });
  // Turns the ball from 180 to 35 degrees. Ball 2 gets the full turn time too, so it spins in
  // place although its move takes no time.
  tweens.Rotate(*ball, TurnZ(35), kMoveTime);
}

void AreaInfoAnimation::Reset() {
  // Dropping the callback means a stopped run never reports its end. Ball positions and number
  // texts are not put back here: Play and AnimateBall set them when each ball's turn comes.
  call = {};
  if (routine_) StopRoutine(routine_);
  routine_ = {};
  plat::Engine* engine = plat::Engine::Current();
  if (engine) engine->tweens().KillAll(&gameObject());
  for (auto& b : ballGoList)
    if (auto ball = b.lock()) {
      if (engine) engine->tweens().KillAll(ball.get());
      ball->transform().SetLocalRotation(TurnZ(180));
      ball->SetActive(false);
    }
  for (auto& l : lineGoList)
    if (auto line = l.lock()) line->SetActive(false);
}

void AreaInfoAnimation::OnDisable() {
  // While the scene ends its objects are going away: nothing to put back.
  if (gameObject().scene().ended()) return;
  Reset();
}
