// The rules of real pool, measured on the real table: contact outcomes, the cloth, cushions
// and the aimed first contact, each against the textbook model with the table's own values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "GameMgrFixture.h"
#include "platform/core/Component.h"
#include "platform/store/Random.h"
#include "tableplay/TableFixture.h"

using plat::Vec3;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kR = PoolPhysics::kBallRadius;
constexpr double kBallE = 0.95, kBallMu = 0.05;        // ball material
constexpr double kCushionE = 0.8, kCushionMu = 0.2;    // cushion material wins both combines
double Deg(double rad) { return rad * 180 / kPi; }
double Rad(double deg) { return deg * kPi / 180; }
double AngleBetween(Vec3 a, Vec3 b) {
  return Deg(std::acos(std::clamp(a.Normalized().Dot(b.Normalized()), -1.0, 1.0)));
}
Vec3 Along(double degFromZ) { return {std::sin(Rad(degFromZ)), 0, std::cos(Rad(degFromZ))}; }

/// A ball's linear and angular velocity.
struct Motion {
  Vec3 v, w;
};
Motion MotionOf(plat::GameObject* ball) {
  auto* rb = TableWorld::Body(ball);
  return {rb->velocity(), rb->angularVelocity()};
}

/// Records both balls' motion right after the first contact this ball takes part in (the notice
/// comes after the sub-step that solved it, before the cloth acts).
class FirstContact : public plat::Component {
 public:
  void OnCollisionEnter(const plat::Collision& c) override {
    if (seen) return;
    seen = true;
    self = MotionOf(&gameObject());
    if (auto* rb = c.other->GetComponent<plat::Rigidbody>()) other = {rb->velocity(), rb->angularVelocity()};
    normal = c.contacts.empty() ? Vec3{} : c.contacts.front().normal;
  }
  bool seen = false;
  Motion self, other;
  Vec3 normal;  // from the other object toward this ball
};

/// Steps until the probe sees its first contact; the motion of both balls at the start of that
/// fixed step is the motion just before the contact (the cloth only acts between fixed steps).
struct Contact {
  Motion before, otherBefore;
  FirstContact* probe;
};
std::optional<Contact> RunToContact(TableWorld& w, plat::GameObject* ball,
                                    plat::GameObject* other, int maxSteps = 600) {
  auto* probe = ball->AddComponent<FirstContact>();
  for (int i = 0; i < maxSteps; ++i) {
    Contact c{MotionOf(ball), other ? MotionOf(other) : Motion{}, probe};
    w.Step();
    if (probe->seen) return c;
  }
  return std::nullopt;
}

/// The single-impulse model of two equal solid balls meeting along `n` (cue to object), with
/// restitution and Coulomb friction along the contact point's slip. Balls stay on the cloth:
/// a vertical friction component turns them but does not lift them.
struct BallBallOutcome {
  Vec3 cue, object;
};
BallBallOutcome BallBallModel(Motion cue, Motion obj, Vec3 n) {
  double closing = (cue.v - obj.v).Dot(n);
  double jn = (1 + kBallE) / 2 * closing;
  Vec3 slip = (cue.v + cue.w.Cross(n * kR)) - (obj.v + obj.w.Cross(n * -kR));
  slip = slip - n * slip.Dot(n);
  Vec3 cueV = cue.v - n * jn, objV = obj.v + n * jn;
  double s = slip.Length();
  if (s > 1e-12) {
    Vec3 t = slip / s;
    Vec3 th{t.x, 0, t.z};
    double k = 2 * (th.SqrLength() + 2.5);  // relative slip change per unit impulse
    double jt = std::min(kBallMu * jn, s / k);
    cueV = cueV - th * jt;
    objV = objV + th * jt;
  }
  return {cueV, objV};
}

/// The rebound of a ball meeting a cushion nose `noseAbove` above its centre, square-on along
/// +x: restitution along the contact normal, Coulomb friction along the slip, the bed keeping
/// the ball on the cloth. Returns the velocity after the contact.
Vec3 CushionModel(Motion m, double noseAbove) {
  double sn = noseAbove / kR, cs = std::sqrt(1 - sn * sn);
  Vec3 r{kR * cs, kR * sn, 0}, n{-cs, -sn, 0};
  const double inertia = 0.4 * kR * kR;
  auto flat = [](Vec3 a) { return Vec3{a.x, 0, a.z}; };
  Vec3 vc = m.v + m.w.Cross(r);
  Vec3 slip = vc - n * vc.Dot(n);
  double s = slip.Length();
  double target = (1 + kCushionE) * cs * m.v.x;  // normal speed change wanted
  if (s < 1e-12) return m.v + flat(n) * (target / (cs * cs));
  Vec3 u = slip / s;
  double nu = flat(u).Dot(n);                 // normal change per unit friction impulse
  double un = flat(n).Dot(u);                 // slip change per unit normal impulse
  double ktt = flat(u).Dot(u) + r.Cross(u).SqrLength() / inertia;
  // Sticking: solve for both impulses; sliding when friction would exceed mu times normal.
  double det = cs * cs * ktt - nu * un;
  double jn = (target * ktt + nu * s) / det;
  double jt = (cs * cs * s + un * target) / det;
  if (jt > kCushionMu * jn) {
    jn = target / (cs * cs - kCushionMu * nu);
    jt = kCushionMu * jn;
  }
  return m.v + flat(n) * jn - flat(u) * jt;
}

/// One measured rule: what the table gives and what the model says.
struct Rule {
  std::string name;
  std::function<double()> measure;
  std::function<double()> expect;
  double tolerance;
};

// A cue ball sliding without spin at `speed` meets an object ball at `cut` degrees.
std::optional<std::pair<Contact, FirstContact>> CutShot(TableWorld& w, double cut, double speed,
                                                        Vec3 spin = {}, double gap = 0.3) {
  Vec3 objectAt{0, 0, 0};
  Vec3 n = Along(cut);
  Vec3 ghost = objectAt - n * (2 * kR);
  auto* object = w.AddBall(objectAt);
  auto* cue = w.AddBall(ghost - Vec3{0, 0, gap}, TagMgr::MainBall, LayerMgr::MainBall);
  TableWorld::Body(cue)->SetVelocity({0, 0, speed});
  TableWorld::Body(cue)->SetAngularVelocity(spin);
  auto c = RunToContact(w, cue, object);
  if (!c) return std::nullopt;
  return std::make_pair(*c, *c->probe);
}

double StunSeparation(double cut) {
  TableWorld w;
  auto r = CutShot(w, cut, 20);
  if (!r) return NAN;
  return AngleBetween(r->second.self.v, r->second.other.v);
}
double StunSeparationModel(double cut) {
  TableWorld w;
  auto r = CutShot(w, cut, 20);
  if (!r) return NAN;
  auto out = BallBallModel(r->first.before, r->first.otherBefore, Along(cut));
  return AngleBetween(out.cue, out.object);
}
double Throw(double cut) {
  TableWorld w;
  auto r = CutShot(w, cut, 20);
  return r ? AngleBetween(r->second.other.v, Along(cut)) : NAN;
}
double ThrowModel(double cut) {
  TableWorld w;
  auto r = CutShot(w, cut, 20);
  if (!r) return NAN;
  return AngleBetween(BallBallModel(r->first.before, r->first.otherBefore, Along(cut)).object,
                      Along(cut));
}

// A rolling cue ball's direction once the cloth has it rolling again after a cut.
double RollingDeflection(double cut) {
  TableWorld w;
  const double speed = 6;
  auto r = CutShot(w, cut, speed, Vec3{speed / kR, 0, 0});
  if (!r) return NAN;
  w.Step(45);
  return AngleBetween(TableWorld::Body(w.balls[1])->velocity(), {0, 0, 1});
}
double ThirtyDegreeRule(double cut) {
  double s = std::sin(Rad(cut)), c = std::cos(Rad(cut));
  return Deg(std::atan(s * c / (s * s + 0.4)));
}

// Distance a struck ball slides before it rolls.
double SlideDistance(double speed) {
  TableWorld w;
  auto* ball = w.AddBall({0, 0, -15});
  TableWorld::Body(ball)->SetVelocity({0, 0, speed});
  for (int i = 0; i < 600; ++i) {
    Motion m = MotionOf(ball);
    double slip = std::abs(m.v.z - kR * m.w.x);
    if (slip < 1e-9) return TableWorld::Body(ball)->position().z + 15;
    w.Step();
  }
  return NAN;
}
double SlideDistanceModel(double speed) {
  return 12.0 / 49.0 * speed * speed / (PoolPhysics::cloth.slidingFriction * PoolPhysics::kGravity);
}

// Distance a rolling ball covers on the cloth alone until it rests.
double StopDistance(double speed) {
  TableWorld w;
  auto* ball = w.AddBall({0, 0, -20});
  TableWorld::Body(ball)->SetVelocity({0, 0, speed});
  TableWorld::Body(ball)->SetAngularVelocity({speed / kR, 0, 0});
  for (int i = 0; i < 6000 && TableWorld::Body(ball)->velocity().SqrLength() > 0; ++i) w.Step();
  return TableWorld::Body(ball)->position().z + 20;
}
double StopDistanceModel(double speed) {
  return speed * speed / (2 * PoolPhysics::cloth.rollingResistance * PoolPhysics::kGravity);
}

// Worst restitution error over contacts falling at random moments of the sub-step.
double BallRestitutionError() {
  plat::Random random(7);
  double worst = 0;
  for (int i = 0; i < 24; ++i) {
    TableWorld w;
    double speed = random.Range(5.0, 60.0);
    auto* object = w.AddBall({0, 0, 0});
    auto* cue = w.AddBall({0, 0, -1 - random.Range(0.05, 1.0)}, TagMgr::MainBall,
                          LayerMgr::MainBall);
    TableWorld::Body(cue)->SetVelocity({0, 0, speed});
    auto c = RunToContact(w, cue, object);
    if (!c) return NAN;
    double before = (c->before.v - c->otherBefore.v).z;
    double after = (c->probe->other.v - c->probe->self.v).z;
    worst = std::max(worst, std::abs(after / before - kBallE));
  }
  return worst;
}
double CushionRestitutionError() {
  plat::Random random(11);
  double worst = 0;
  const double W = TableTemplate::kHalfWidth;
  for (int i = 0; i < 24; ++i) {
    TableWorld w;
    double speed = random.Range(5.0, 60.0);
    auto* ball = w.AddBall({W - 1 - random.Range(0.05, 1.0), 0, 3});
    TableWorld::Body(ball)->SetVelocity({speed, 0, 0});
    auto c = RunToContact(w, ball, nullptr);
    if (!c) return NAN;
    worst = std::max(worst, std::abs(-c->probe->self.v.x / c->before.v.x - kCushionE));
  }
  return worst;
}

// A rolling ball meets the right long cushion `angle` degrees off square.
std::optional<std::pair<Contact, FirstContact>> CushionHit(TableWorld& w, double angle) {
  const double W = TableTemplate::kHalfWidth, speed = 8;
  Vec3 dir{std::cos(Rad(angle)), 0, std::sin(Rad(angle))};
  auto* ball = w.AddBall(Vec3{W - 1.2, 0, 8} - dir * 0.5);
  TableWorld::Body(ball)->SetVelocity(dir * speed);
  TableWorld::Body(ball)->SetAngularVelocity(Vec3{0, 1, 0}.Cross(dir) * (speed / kR));
  auto c = RunToContact(w, ball, nullptr);
  if (!c) return std::nullopt;
  return std::make_pair(*c, *c->probe);
}
double CushionRebound(double angle) {
  TableWorld w;
  auto r = CushionHit(w, angle);
  if (!r) return NAN;
  Vec3 v = r->second.self.v;
  return Deg(std::atan2(v.z, -v.x));
}
double CushionReboundModel(double angle) {
  TableWorld w;
  auto r = CushionHit(w, angle);
  if (!r) return NAN;
  Vec3 v = CushionModel(r->first.before, TableTemplate::kNoseHeight);
  return Deg(std::atan2(v.z, -v.x));
}

// Through the game's own cue: the object ball's direction against the drawn incidence line
// (ghost-ball centre to object-ball centre), signed toward the side throw pushes it.
double IncidenceError(double cut, double power) {
  using namespace tableplay_test;
  TableRun run;
  Vec3 n = Along(cut);
  Vec3 ghost{0, 0, 0};
  Vec3 object = ghost + n * (2 * kR);
  run.WriteLevel(CheckpointType::Normal, 9,
                 LevelJson(9, 0, {BallJson(0, 0, 0, -8), BallJson(1, 1, object.x, object.z)}));
  if (!run.Load(9)) return NAN;
  ClubsCtl& clubs = run.clubs();
  auto cue = run.mgr().mainBallCtl.lock();
  auto target = run.Find(BallType::Pure);
  if (!cue || !target) return NAN;
  Vec3 from = cue->rgd->position();
  Vec3 to = target->rgd->position();
  // Aim so that the ghost ball sits where a cut of `cut` degrees needs it.
  Vec3 aimAt = to - n * (2 * kR);
  clubs.SetPowDire(aimAt - from, false);
  clubs.UpdateAimLine();
  Vec3 incidence = (to - clubs.auxiliarySpherePos).Normalized();
  clubs.aimingPoint = {};
  clubs.Pow(power);
  if (!run.TickUntil([&] { return target->rgd->velocity().SqrLength() > 0; }, 600)) return NAN;
  Vec3 v = target->rgd->velocity();
  Vec3 aim = clubs.GetPowDire();
  bool towardAim = (incidence.Cross(v).y < 0) == (incidence.Cross(aim).y < 0);
  return (towardAim ? 1 : -1) * AngleBetween(incidence, v);
}

}  // namespace

TEST(PoolRules, TheTableFollowsTheRulesOfRealPool) {
  std::vector<Rule> rules;
  for (double cut : {15.0, 30.0, 45.0, 60.0})
    rules.push_back({"stun separation at " + std::to_string(int(cut)) + " deg cut",
                     [=] { return StunSeparation(cut); }, [=] { return StunSeparationModel(cut); },
                     0.05});
  for (double cut : {20.0, 30.0, 40.0, 50.0})
    rules.push_back({"30 deg rule at " + std::to_string(int(cut)) + " deg cut",
                     [=] { return RollingDeflection(cut); }, [=] { return ThirtyDegreeRule(cut); },
                     1.0});
  for (double cut : {15.0, 30.0, 45.0})
    rules.push_back({"throw at " + std::to_string(int(cut)) + " deg cut",
                     [=] { return Throw(cut); }, [=] { return ThrowModel(cut); }, 0.05});
  for (double speed : {10.0, 20.0})
    rules.push_back({"slide to roll from " + std::to_string(int(speed)) + " u/s",
                     [=] { return SlideDistance(speed); },
                     [=] { return SlideDistanceModel(speed); },
                     0.05 * SlideDistanceModel(speed) + 0.5 * speed * PoolPhysics::kFixedStep});
  for (double speed : {2.0, 4.0, 8.0})
    rules.push_back({"stopping distance from " + std::to_string(int(speed)) + " u/s",
                     [=] { return StopDistance(speed); }, [=] { return StopDistanceModel(speed); },
                     0.02 * StopDistanceModel(speed) + 0.05});
  rules.push_back({"ball-ball restitution at random timings", BallRestitutionError,
                   [] { return 0.0; }, 0.001});
  rules.push_back({"cushion restitution at random timings", CushionRestitutionError,
                   [] { return 0.0; }, 0.001});
  for (double angle : {30.0, 45.0, 60.0})
    rules.push_back({"cushion rebound of a rolling ball at " + std::to_string(int(angle)) + " deg",
                     [=] { return CushionRebound(angle); },
                     [=] { return CushionReboundModel(angle); }, 0.1});
  // The object ball leaves along the incidence line, thrown toward the cue ball's travel by
  // at most the friction angle (between 0 and atan(mu)).
  const double maxThrow = Deg(std::atan(kBallMu));
  for (auto [cut, power] : {std::pair{20.0, 0.25}, {45.0, 0.5}, {60.0, 1.0}, {30.0, 1.0}})
    rules.push_back({"incidence line at " + std::to_string(int(cut)) + " deg, power " +
                         std::to_string(power).substr(0, 4),
                     [=] { return IncidenceError(cut, power); }, [=] { return maxThrow / 2; },
                     maxThrow / 2 + 0.05});

  for (const Rule& r : rules) {
    double got = r.measure(), want = r.expect();
    std::printf("%-50s measured %9.4f  model %9.4f\n", r.name.c_str(), got, want);
    EXPECT_NEAR(got, want, r.tolerance) << r.name;
  }
}
