#include "devtools/AutoPlay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "aiming/AimingScene.h"
#include "aiming/ClubsCtl.h"
#include "devtools/ToolText.h"
#include "foundation/EventMgr.h"
#include "leveldata/CheckpointCond.h"
#include "leveldata/CheckpointType.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/ArgReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/DataDir.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"
#include "scoring/RoundMgr.h"
#include "tableplay/BallCtl.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/MainScene.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableTemplate.h"

using plat::Vec2;
using plat::Vec3;
using Shot = AutoPlay::Shot;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr auto Say = &ToolText::Say;
// Every shot fired on a table by this process, tries included.
int64_t shotsFired = 0;
// When the running bot must stop (its wall-time cap).
std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
bool PastDeadline() { return std::chrono::steady_clock::now() >= deadline; }
constexpr int kShotFrames = 60 * 120;  // a shot that has not ended after 120 s is stuck
constexpr double kDiameter = 1.0;

std::string BallList(const std::vector<Ball>& balls) {
  std::string s = "[";
  for (size_t i = 0; i < balls.size(); ++i)
    s += (i ? "," : "") +
         std::to_string(LocalDataMgr::GetBallNumber(balls[i].Type, balls[i].Color));
  return s + "]";
}

/// What one fired shot did, read from the shot record and the events once the shot closed.
struct Outcome {
  bool ended = false;  ///< the shot closed (AreaPlayEnd) within the time cap
  bool won = false;
  bool lost = false;   ///< no lives left
  bool cuePocketed = false;
  bool legal = false;
  std::vector<Ball> targets, fouls;
  int combo = 0;
  int lives = 0;
  int stars = 0;   ///< hero conditions complete after this shot
  int failed = 0;  ///< hero conditions failed after this shot
  int reach = 0;   ///< counted progress of open hero conditions (pots toward a count)
  BallType nextTarget = BallType::None;
  int ring = -1;   ///< the landing-area ring the cue ball was scored in (-1: none)
  std::string positions;  ///< every ball's resting place, exact, to compare re-fired runs
};

/// The table as the shot chooser sees it.
struct View {
  Vec3 cue;
  struct Item {
    Vec3 pos;
    BallType type;
    BallColor color;
  };
  std::vector<Item> balls;
  /// Open hero conditions that name one ball to pocket (and maybe the pockets).
  std::vector<CheckpointCond> wanted;
  bool Wanted(const Item& b, BallBagType bag) const {
    for (auto& c : wanted) {
      if (c.BallType != b.type || c.BallColor != b.color) continue;
      if (!c.BagTypeList || c.BagTypeList->empty()) return true;
      if (std::find(c.BagTypeList->begin(), c.BagTypeList->end(), bag) != c.BagTypeList->end())
        return true;
    }
    return false;
  }
  BallType target = BallType::None;
  bool candidate(const Item& b) const {
    return (target == BallType::None && b.type != BallType::Black8) || b.type == target;
  }
};

/// One fresh engine with the level loaded. Sessions never overlap: the game's managers are
/// found through the current engine.
class Session {
 public:
  explicit Session(const AutoPlay::Options& o) : kind_(CheckpointType(o.kind)) {
    // Every run starts like a new process: the same random numbers and, unless a profile
    // folder was given, a blank profile (tried wins must not carry into the next run).
    if (o.dataDir.empty()) plat::PrefStore::Main().DeleteAll();
    plat::Random::SeedGlobal(o.seed);
    engine_ = std::make_unique<plat::Engine>();
    AimingScene::Register(*engine_);
    if (!engine_->LoadScene(MainScene::kName) || !GameMgr::Instance()) return;
    auto on = [this](GameEvent e, std::function<void(const EventPayload&)> fn) {
      EventMgr::Add(e, &key_, std::move(fn));
    };
    on(GameEvent::LoadCheckpointComplete, [this](const EventPayload&) { loaded_ = true; });
    on(GameEvent::MainBallDrop, [this](const EventPayload&) { cueDropped_ = true; });
    on(GameEvent::AreaPlayEnd, [this](const EventPayload&) { closed_ = true; });
    on(GameEvent::Win, [this](const EventPayload&) { won_ = true; });
    GameMgr::Instance()->LoadCheckpoint(o.level, true, kind_, false);
    for (int f = 0; f < 120 && !loaded_; ++f) engine_->Tick(kFrame);
    Settle();
  }
  ~Session() {
    for (GameEvent e : {GameEvent::LoadCheckpointComplete, GameEvent::MainBallDrop,
                        GameEvent::AreaPlayEnd, GameEvent::Win})
      EventMgr::Remove(e, &key_);
    engine_.reset();
  }
  bool loaded() const { return loaded_; }

  /// The level played so far as a replay record, as the result window makes it.
  VideoDataMgr::VideoPtr Video() const {
    RoundMgr* rounds = RoundMgr::Instance();
    GameMgr* game = GameMgr::Instance();
    auto video = VideoDataMgr::NewVideo(GameMgr::Checkpoint().ID, kind_, rounds,
                                        game ? game->PhysicsSubSteps() : PoolPhysics::kSubSteps);
    if (kind_ == CheckpointType::Hero) video->StarCount = rounds ? rounds->GetStarCount() : 0;
    else video->Crown = rounds && rounds->GetCrown();
    return video;
  }

  /// Fires a shot through ClubsCtl.Pow and runs the table until the shot has closed.
  Outcome Fire(const Shot& shot) {
    ++shotsFired;
    Outcome out;
    GameMgr* mgr = GameMgr::Instance();
    ClubsCtl* clubs = ClubsCtl::Instance();
    if (!mgr || !clubs || !mgr->GetMainBallCtl()) return out;
    cueDropped_ = closed_ = won_ = false;

    clubs->SetPowDire(shot.dire, false);
    clubs->aimingPoint = shot.spin;
    clubs->Pow(shot.power);
    std::shared_ptr<Round> record = mgr->round;
    for (int f = 0; f < kShotFrames && !closed_; ++f) engine_->Tick(kFrame);
    out.ended = closed_;
    Settle();
    out.won = won_;
    out.cuePocketed = cueDropped_;
    if (record) {
      out.legal = record->LegalBatting;
      out.targets = record->TargetBallDropList;
      out.fouls = record->ObstacleBallDropList;
      out.combo = record->GetCombo();
      for (int k = 2; k >= 0; --k)
        if (record->GetAreaInto(k)) out.ring = k;
      for (auto& cond : record->CondList) {
        out.failed += cond.IsFail;
        if (!cond.IsComplete && !cond.IsFail) out.reach += cond.Reach;
      }
    }
    out.lives = mgr->Life;
    out.lost = kind_ != CheckpointType::Guide && mgr->Life <= 0 && !out.won;
    if (RoundMgr* rounds = RoundMgr::Instance()) {
      out.stars = rounds->GetStarCount();
      out.nextTarget = rounds->GetTargetBallType();
    }
    for (auto& b : mgr->GetAllBallCtlList()) {
      Vec3 p = b->transform().position();
      out.positions += ToolText::Exact(p.x) + " " + ToolText::Exact(p.z) + ";";
    }
    return out;
  }

  /// Progress on the hero conditions so far: stars, then counted pots toward open ones.
  int Progress() const {
    GameMgr* mgr = GameMgr::Instance();
    int n = 0;
    if (mgr && mgr->round)
      for (auto& cond : mgr->round->CondList)
        n += cond.IsComplete ? 100 : cond.IsFail ? 0 : cond.Reach;
    return n;
  }

  /// Hero conditions failed so far.
  int Failed() const {
    GameMgr* mgr = GameMgr::Instance();
    int n = 0;
    if (mgr && mgr->round)
      for (auto& cond : mgr->round->CondList) n += cond.IsFail;
    return n;
  }

  View Look() const {
    View v;
    GameMgr* mgr = GameMgr::Instance();
    if (!mgr) return v;
    if (auto main = mgr->GetMainBallCtl()) v.cue = main->transform().position();
    for (auto& b : mgr->GetBallCtlList())
      v.balls.push_back({b->transform().position(), b->Ball.Type, b->Ball.Color});
    // Achievements that name one ball; a first-pot one only counts on the level's first shot.
    const auto& conds = mgr->round ? mgr->round->CondList : GameMgr::Checkpoint().CheckpointCondList;
    for (auto& c : conds)
      if (!c.IsComplete && !c.IsFail && c.SubType == CheckpointCondSubType::OneBall &&
          c.CondType != CheckpointCondType::NotMoveBall &&
          c.CondType != CheckpointCondType::NoCollisionEdge &&
          (c.CondType != CheckpointCondType::FirstIntoBag || !mgr->round))
        v.wanted.push_back(c);
    if (RoundMgr* rounds = RoundMgr::Instance()) v.target = rounds->GetTargetBallType();
    return v;
  }

 private:
  /// Lets the delayed calls after a shot run (auto-aim, or the undo of a win that sank the cue
  /// ball).
  void Settle() {
    for (int f = 0; f < 4; ++f) engine_->Tick(kFrame);
  }

  CheckpointType kind_;
  std::unique_ptr<plat::Engine> engine_;
  int key_ = 0;
  bool loaded_ = false, cueDropped_ = false, closed_ = false, won_ = false;
};

// ---------------------------------------------------------------------------------------------
// Choosing shots

/// True when a ball moving from `a` to `b` passes clear of every object ball but `skip`.
bool Clear(Vec3 a, Vec3 b, const View& v, const View::Item* skip) {
  Vec3 d = b - a;
  double len2 = d.SqrLength();
  for (auto& o : v.balls) {
    if (&o == skip) continue;
    double t = len2 > 0 ? std::clamp((o.pos - a).Dot(d) / len2, 0.0, 1.0) : 0;
    if ((a + d * t - o.pos).Length() < kDiameter + 0.02) return false;
  }
  return true;
}

bool OnCloth(Vec3 p) {
  plat::Rect in = TableTemplate::TableInSize();
  return p.x >= in.x && p.x <= in.x + in.width && p.z >= in.y - in.height && p.z <= in.y;
}

/// Power for a cue ball that travels `toBall` to the contact, cuts at `cosCut`, and sends the
/// object ball `toPocket` further, arriving with some pace left. A ball struck at power p rolls
/// about 440·p² units on this cloth (sliding, rolling resistance and the game's slowing rules
/// together), an average deceleration of about 8 units/s² at the cue's 85 units/s per power.
double EstimatePower(double toBall, double toPocket, double cosCut) {
  constexpr double kDecel = 8.2;
  double cos = std::max(cosCut, 0.2);
  double contact2 = 2 * kDecel * (toPocket + 3) / (cos * cos);
  double start = std::sqrt(contact2 + 2 * kDecel * toBall) * 1.1;
  auto clubs = LocalDataMgr::GetClubsConfig(UserDataMgr::UserData().NowClubs);
  double scale = clubs.Pow * 1.5 + LocalDataMgr::ClubsMaxPow;
  return std::clamp(std::round(start / scale * 100) / 100, 0.05, 1.0);
}

struct Pot {
  Vec3 ghost;  ///< the cue ball's centre at contact
  double cosCut, toBall, toPocket;
  bool cueClear, ballClear;
  bool wanted;  ///< a hero condition asks for this ball in this pocket
};

/// Every way of sending a candidate ball into a pocket with a straight cue-ball path.
std::vector<Pot> Pots(const View& v) {
  std::vector<Pot> pots;
  for (auto& b : v.balls) {
    if (!v.candidate(b)) continue;
    for (auto& pocket : TableTemplate::Pockets()) {
      Vec3 p = pocket.autoAimPoint;
      Vec3 d1 = (b.pos - p).Normalized();
      Vec3 g = b.pos + d1 * kDiameter;
      if (!OnCloth(g)) continue;
      Vec3 d2 = (g - v.cue).Normalized();
      double cosCut = -d1.Dot(d2);
      if (cosCut < 0.17) continue;
      pots.push_back({g, cosCut, (g - v.cue).Length(), (p - b.pos).Length(),
                      Clear(v.cue, g, v, &b), Clear(b.pos, p, v, &b), v.Wanted(b, pocket.type)});
    }
  }
  return pots;
}

/// How easy the best next pot is: 0 (none) to 100.
double Quality(const View& v) {
  double best = 0;
  for (auto& pot : Pots(v))
    if (pot.cueClear && pot.ballClear)
      best = std::max(best, 100 * pot.cosCut * pot.cosCut /
                                (1 + 0.03 * (pot.toBall + pot.toPocket)));
  return best;
}

struct Candidate {
  Shot shot;
  double prior;
};

/// A shot from `from` toward the point `to`.
Shot Aim(Vec3 from, Vec3 to, double power, Vec2 spin = {}) {
  Vec3 d = to - from;
  d.y = 0;
  return {d.Normalized(), power, spin};
}

/// Shots worth trying, best first: direct pots at a few paces, with draw or follow or a hair
/// off the line; kicks off one cushion to a pot the cue ball cannot reach straight; plain hits
/// on target balls to break a cluster.
std::vector<Candidate> Candidates(const View& v) {
  std::vector<Candidate> out;
  plat::Rect in = TableTemplate::TableInSize();
  for (auto& pot : Pots(v)) {
    if (!pot.ballClear) continue;
    double prior = pot.cosCut * pot.cosCut / (1 + 0.03 * (pot.toBall + pot.toPocket)) *
                   (pot.wanted ? 3 : 1);
    if (pot.cueClear) {
      // Pace, spin and a hair of angle, in the order they are worth trying.
      struct Variant {
        double pace;
        Vec2 spin;
        double turn;  ///< degrees
        double weight;
      };
      static const Variant kVariants[] = {
          {1.0, {}, 0, 1.0},          {1.3, {}, 0, 0.7},          {0.85, {}, 0, 0.65},
          {1.0, {0, -0.25}, 0, 0.6},  {1.0, {0, 0.25}, 0, 0.5},   {1.0, {}, 0.4, 0.45},
          {1.0, {}, -0.4, 0.45},      {1.6, {0, -0.25}, 0, 0.3}};
      double p = EstimatePower(pot.toBall, pot.toPocket, pot.cosCut);
      for (const Variant& var : kVariants) {
        Shot shot = Aim(v.cue, pot.ghost, std::min(1.0, std::round(p * var.pace * 100) / 100),
                        var.spin);
        if (var.turn != 0) shot.dire = ClubsCtl::RotateVer(shot.dire, var.turn);
        out.push_back({shot, prior * var.weight});
      }
    } else {
      // Mirror the contact point in each cushion line: the cue ball banks once on the way.
      Vec3 mirrors[4] = {{2 * in.x - pot.ghost.x, 0, pot.ghost.z},
                         {2 * (in.x + in.width) - pot.ghost.x, 0, pot.ghost.z},
                         {pot.ghost.x, 0, 2 * in.y - pot.ghost.z},
                         {pot.ghost.x, 0, 2 * (in.y - in.height) - pot.ghost.z}};
      for (Vec3 m : mirrors) {
        double len = (m - v.cue).Length();
        double p = EstimatePower(len * 1.2, pot.toPocket, pot.cosCut * 0.8);
        out.push_back({Aim(v.cue, m, p), prior * 0.2});
      }
    }
  }
  for (auto& b : v.balls) {
    if (!v.candidate(b)) continue;
    Vec3 d = (b.pos - v.cue).Normalized(), side{-d.z, 0, d.x};
    for (double off : {0.0, 0.45, -0.45})
      for (double p : {0.2, 0.35})
        out.push_back({Aim(v.cue, b.pos + side * off, p), 0.001 * (1 - std::abs(off))});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Candidate& a, const Candidate& b) { return a.prior > b.prior; });
  return out;
}

/// How good a tried shot is: a win (more stars first), a legal pot that leaves an easy next
/// pot (more when the cue ball rests in a landing-area ring), a miss that leaves one, a foul.
double Score(const Outcome& o, const View& after) {
  if (o.won) return 1e6 + 1000 * o.stars;
  if (o.lost || !o.ended) return -1e6;
  double hero = 150 * o.stars + 60 * o.reach - 200 * o.failed;
  // The landing area pays by ring (0 most): worth aiming for, less than an easy next pot.
  const double ring = o.ring == 0 ? 40 : o.ring == 1 ? 20 : o.ring == 2 ? 10 : 0;
  if (o.legal) return 1000 + 50 * double(o.targets.size()) + ring + Quality(after) + hero;
  return -200 * double(o.fouls.size()) - 300 * o.cuePocketed + 20 * double(o.targets.size()) +
         Quality(after) * 0.5;
}

/// The JSON line reported for one shot.
std::string Line(int index, const Shot& shot, const Outcome& o) {
  std::string s = "{\"shot\":" + std::to_string(index) + ",\"dir\":[" +
                  ToolText::Exact(shot.dire.x) + "," + ToolText::Exact(shot.dire.z) +
                  "],\"power\":" + ToolText::Exact(shot.power) + ",\"spin\":[" +
                  ToolText::Exact(shot.spin.x) + "," + ToolText::Exact(shot.spin.y) + "]";
  s += ",\"targets\":" + BallList(o.targets) + ",\"fouls\":" + BallList(o.fouls);
  s += std::string(",\"cue_pocketed\":") + (o.cuePocketed ? "true" : "false");
  s += ",\"combo\":" + std::to_string(o.combo);
  s += ",\"ring\":" + std::to_string(o.ring);
  s += std::string(",\"legal\":") + (o.legal ? "true" : "false");
  s += ",\"lives\":" + std::to_string(o.lives);
  s += std::string(",\"next_target\":\"") + ToolText::TypeName(o.nextTarget) + "\"";
  s += std::string(",\"won\":") + (o.won ? "true" : "false") + "}";
  return s;
}

/// What trying one candidate showed.
struct Tried {
  double score = -1e18;
  int failed = 0, stars = 0, reach = 0;
  bool won = false;
  std::string line;  ///< the shot's report line followed by every ball's resting place
};

/// Fires `shot` on `s` and judges it.
Tried TryOn(Session& s, const Shot& shot) {
  Outcome out = s.Fire(shot);
  Tried t;
  t.score = Score(out, s.Look());
  t.failed = out.failed;
  t.stars = out.stars;
  t.reach = out.reach;
  t.won = out.won;
  t.line = Line(0, shot, out) + out.positions;
  return t;
}

/// Writes a Tried to a pipe, or reads one back; false when the bytes do not arrive whole.
bool WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t k = write(fd, p, n);
    if (k <= 0) return false;
    p += k;
    n -= size_t(k);
  }
  return true;
}
bool ReadAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t k = read(fd, p, n);
    if (k <= 0) return false;
    p += k;
    n -= size_t(k);
  }
  return true;
}
bool Send(int fd, const Tried& t) {
  int32_t ints[4] = {t.failed, t.stars, t.reach, t.won};
  uint64_t len = t.line.size();
  return WriteAll(fd, &t.score, sizeof t.score) && WriteAll(fd, ints, sizeof ints) &&
         WriteAll(fd, &len, sizeof len) && WriteAll(fd, t.line.data(), t.line.size());
}
std::optional<Tried> Receive(int fd) {
  Tried t;
  int32_t ints[4];
  uint64_t len = 0;
  if (!ReadAll(fd, &t.score, sizeof t.score) || !ReadAll(fd, ints, sizeof ints) ||
      !ReadAll(fd, &len, sizeof len) || len > (1u << 20))
    return std::nullopt;
  t.line.resize(len);
  if (!ReadAll(fd, t.line.data(), len)) return std::nullopt;
  t.failed = ints[0];
  t.stars = ints[1];
  t.reach = ints[2];
  t.won = ints[3] != 0;
  return t;
}

/// Tries the candidates `shots` from the table of `live` as it stands, side by side: each in a
/// copy of this process (fork), which is an exact copy of the whole game, so a try shows exactly
/// what the shot does after the shots fired so far. A try that could not run is left empty.
std::vector<std::optional<Tried>> TryAll(Session& live, const std::vector<Shot>& shots) {
  std::vector<std::optional<Tried>> out(shots.size());
  std::vector<std::pair<pid_t, int>> running(shots.size(), {-1, -1});
  std::fflush(stdout);
  std::fflush(stderr);
  for (size_t i = 0; i < shots.size(); ++i) {
    int fds[2];
    if (pipe(fds) != 0) continue;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // The copy plays a shot that may never happen: the player's file is not its to write.
      plat::PrefStore::Main().Detach();
      Tried t = TryOn(live, shots[i]);
      bool ok = Send(fds[1], t);
      close(fds[1]);
      _exit(ok ? 0 : 1);  // no destructors, no flushing of the parent's buffers
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      continue;
    }
    running[i] = {pid, fds[0]};
  }
  for (size_t i = 0; i < shots.size(); ++i) {
    auto [pid, fd] = running[i];
    if (pid < 0) continue;
    out[i] = Receive(fd);
    close(fd);
    ++shotsFired;  // fired by the copy, on this process's table
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out[i].reset();
  }
  return out;
}

/// Candidates tried side by side at most this many at a time.
int Parallel() {
  unsigned n = std::thread::hardware_concurrency();
  return int(std::clamp(n / 2, 1u, 8u));
}

/// The chosen shot and what its try showed (empty when it was not tried).
struct Choice {
  Shot shot;
  std::string expected;
};

/// Tries up to `tries` candidates from the table of `live` (after the shots so far) and
/// returns the best. Candidates are tried in groups side by side, but judged one after the
/// other in order, so the choice is the same as trying them one at a time.
Choice Choose(const AutoPlay::Options& o, Session& live, const std::vector<Shot>& history) {
  View before = live.Look();
  int failedBefore = live.Failed(), progressBefore = live.Progress();
  std::vector<Candidate> list = Candidates(before);
  bool hero = o.kind == int(CheckpointType::Hero);
  Choice best{list.empty() ? Aim(before.cue, before.cue + Vec3{0, 0, 1}, 0.3) : list[0].shot, ""};
  double bestScore = -1e18;
  const size_t cap = std::min(list.size(), size_t(3 * std::max(0, o.tries)));
  std::vector<std::optional<Tried>> tried(list.size());
  std::vector<bool> done(list.size(), false);
  // With nothing but fouls after `tries`, up to three times as many are tried.
  for (int i = 0; i < o.tries || (bestScore < 0 && i < 3 * o.tries); ++i) {
    if (i > 0 && PastDeadline()) break;  // the best so far; the caller ends the run
    if (i >= int(list.size())) break;
    if (!done[i]) {
      std::vector<Shot> group;
      for (size_t k = size_t(i); k < cap && group.size() < size_t(Parallel()); ++k)
        group.push_back(list[k].shot);
      auto results = TryAll(live, group);
      for (size_t k = 0; k < results.size(); ++k) {
        done[i + k] = true;
        tried[i + k] = std::move(results[k]);
      }
      if (!tried[i]) {
        // No copy of the process could be made: a fresh run re-fires the shots so far.
        Session s(o);
        for (auto& shot : history) s.Fire(shot);
        tried[i] = TryOn(s, list[i].shot);
      }
    }
    const Tried& out = *tried[i];
    if (o.verbose)
      std::fprintf(stderr, "try %d (prior %.3f): %s -> %.0f\n", i + 1, list[i].prior,
                   out.line.substr(0, out.line.find('}') + 1).c_str(), out.score);
    if (out.score > bestScore) {
      bestScore = out.score;
      best = {list[i].shot, out.line};
    }
    // Stop at a win with every star, or at a legal pot that leaves a fair next shot, unless a
    // hero condition failed on the way; in hero levels that pot must also further a star.
    bool clean = out.failed == failedBefore;
    bool progress = !hero || 100 * out.stars + out.reach > progressBefore;
    int conditions = int(GameMgr::Checkpoint().CheckpointCondList.size());
    if (clean && out.won && out.stars >= conditions) break;
    if (clean && !out.won && out.score >= 1030 && bestScore < 1e6 && progress) break;
  }
  return best;
}

const char* KindName(int kind) {
  return kind == int(CheckpointType::Hero) ? "hero"
         : kind == int(CheckpointType::Guide) ? "guide" : "normal";
}

/// The summary line and the exit code.
int Finish(const AutoPlay::Options& o, const char* result, int shots, const Outcome& last) {
  Say(std::string("{\"level\":") + std::to_string(o.level) + ",\"kind\":\"" + KindName(o.kind) +
      "\",\"result\":\"" + result + "\",\"shots\":" + std::to_string(shots) +
      ",\"lives\":" + std::to_string(last.lives) + ",\"stars\":" + std::to_string(last.stars) +
      ",\"conditions\":" + std::to_string(GameMgr::Checkpoint().CheckpointCondList.size()) + "}");
  return std::string(result) == "win" ? 0 : 1;
}

int Play(const AutoPlay::Options& o);

/// Stores the level `session` has won as the newest replay of the profile, as the result
/// window does; false (logged by the store) when it could not be written.
bool StoreReplay(const Session& session) {
  VideoDataMgr::LoadVideoData();
  VideoDataMgr::LoadCollectVideoData();
  VideoDataMgr::AddVideoData(session.Video());
  VideoDataMgr::Flush();
  return plat::PrefStore::Main().LastProblem() == plat::PrefStore::SaveProblem::None;
}

}  // namespace

std::string AutoPlay::FormatShot(const Shot& shot) {
  return ToolText::Exact(shot.dire.x) + "," + ToolText::Exact(shot.dire.z) + "," +
         ToolText::Exact(shot.power) + "," + ToolText::Exact(shot.spin.x) + "," +
         ToolText::Exact(shot.spin.y);
}

std::optional<Shot> AutoPlay::ParseShot(const std::string& line) {
  std::vector<double> v;
  size_t start = 0;
  while (true) {
    size_t comma = line.find(',', start);
    auto n = plat::ArgReader::Number(
        line.substr(start, comma == std::string::npos ? comma : comma - start));
    if (!n) return std::nullopt;
    v.push_back(*n);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (v.size() != 3 && v.size() != 5) return std::nullopt;
  if ((v[0] == 0 && v[1] == 0) || v[2] < 0 || v[2] > 1) return std::nullopt;
  Shot s{{v[0], 0, v[1]}, v[2], {}};
  if (v.size() == 5) s.spin = {v[3], v[4]};
  return s;
}

std::optional<std::vector<Shot>> AutoPlay::ReadShots(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    plat::Log::Error("AutoPlay: cannot read the shots file " + path);
    return std::nullopt;
  }
  std::vector<Shot> shots;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto shot = ParseShot(line);
    if (!shot) {
      plat::Log::Error("AutoPlay: " + path + " line " + std::to_string(number) +
                       " is not DIRX,DIRZ,POWER[,SPINX,SPINY]");
      return std::nullopt;
    }
    shots.push_back(*shot);
  }
  return shots;
}

int64_t AutoPlay::ShotsFired() { return shotsFired; }

int AutoPlay::Run(const Options& o) {
  // Hundreds of tried shots each log their level load: keep only warnings and errors on
  // standard error, unless every line is wanted.
  int logId = -1;
  if (!o.verbose) {
    plat::Log::SetEcho(false);
    logId = plat::Log::Subscribe([](plat::LogLevel level, const std::string& msg) {
      if (level != plat::LogLevel::Info) std::fprintf(stderr, "%s\n", msg.c_str());
    });
  }
  int code = Play(o);
  if (logId >= 0) {
    plat::Log::Unsubscribe(logId);
    plat::Log::SetEcho(true);
  }
  return code;
}

namespace {

int Play(const AutoPlay::Options& o) {
  deadline = std::chrono::steady_clock::now() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                 std::chrono::duration<double>(o.maxSeconds));
  if (!o.dataDir.empty())
    if (auto dir = plat::DataDir::Resolve(o.dataDir)) plat::PrefStore::Main().Open(*dir);
  std::vector<Shot> shots;
  bool replay = !o.shotsFile.empty();
  if (replay) {
    auto read = AutoPlay::ReadShots(o.shotsFile);
    if (!read) return 2;
    shots = *read;
  }
  // One run of the level: replaying fires the whole list; the bot fires each shot it chooses
  // on this table after trying the candidates from it.
  Session live(o);
  if (!live.loaded()) {
    Say("{\"level\":" + std::to_string(o.level) +
        ",\"error\":\"the level could not be loaded\"}");
    return 1;
  }
  Outcome last;
  last.lives = GameMgr::Instance()->Life;
  // Writes the shots file when asked; false (logged) when it could not be written.
  auto writeShots = [&] {
    if (o.saveShots.empty()) return true;
    std::ofstream out(o.saveShots);
    for (auto& s : shots) out << AutoPlay::FormatShot(s) << "\n";
    out.close();
    if (!out) plat::Log::Error("AutoPlay: cannot write the shots file " + o.saveShots);
    return bool(out);
  };
  // The summary line and the exit code; a shots file that could not be written fails the
  // run as an unreadable --shots file does.
  auto end = [&](const char* result, int count) {
    bool written = writeShots();
    int code = Finish(o, result, count, last);
    return written ? code : 2;
  };
  // Fires shot `i` and reports it; the exit code once the level is decided, or none to go on.
  auto fire = [&](size_t i, const std::string& expected) -> std::optional<int> {
    last = live.Fire(shots[i]);
    std::string line = Line(int(i) + 1, shots[i], last);
    Say(line);
    if (!expected.empty() && Line(0, shots[i], last) + last.positions != expected)
      plat::Log::Warning("AutoPlay: shot " + std::to_string(i + 1) +
                         " came out differently from its try");
    const char* result = !last.ended ? "stuck" : last.won ? "win" : last.lost ? "loss" : nullptr;
    if (!result) return std::nullopt;
    if (last.won && o.saveReplay && o.kind != int(CheckpointType::Guide) && !StoreReplay(live)) {
      writeShots();
      return 1;
    }
    return end(result, int(i) + 1);
  };
  if (replay) {
    for (size_t i = 0; i < shots.size(); ++i)
      if (auto code = fire(i, "")) return *code;
    return end("unfinished", int(shots.size()));
  }
  for (size_t count = 0;; ++count) {
    if (int(count) >= o.maxShots) {
      return end("shot cap", int(count));
    }
    if (PastDeadline()) {
      plat::Log::Warning("AutoPlay: stopped at the wall-time cap of " +
                         std::to_string(int(o.maxSeconds)) + " s");
      return end("time cap", int(count));
    }
    Choice next = Choose(o, live, shots);
    shots.push_back(next.shot);
    if (auto code = fire(count, next.expected)) return *code;
  }
}

}  // namespace
