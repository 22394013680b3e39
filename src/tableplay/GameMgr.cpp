/*
 * Runs a level as a chain of events around the current round. Event_Pow opens a round for the
 * shot, the drop handlers collect its facts and fouls, and Update polls until the balls rest and
 * raises AllBallStop. That handler asks ShotReferee what returns, comes in or wins, and
 * Event_AreaPlayEnd later ends the shot with a win, a take-back or the next aim. Rounds double as
 * undo records: RecordTable stores the table a shot left, and IEUseRegretBall rebuilds from it.
 * Ball lists hold weak handles, so they are read through accessors that filter out destroyed
 * balls.
 */
#include "tableplay/GameMgr.h"

#include <algorithm>
#include <string>

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "foundation/Tools.h"
#include "leveldata/LevelReader.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCached.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/GameContext.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "progress/GuideStep.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"
#include "scoring/HeroCondJudge.h"
#include "scoring/RoundMgr.h"
#include "scoring/ShotReferee.h"
#include "tableplay/AdsMgr.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/AutoAimer.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/BallCtl.h"
#include "tableplay/BallIncidentalCtl.h"
#include "tableplay/CueView.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/MainCamera.h"
#include "tableplay/PlayView.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/PowParameter.h"
#include "tableplay/TableCtl.h"

using plat::Log;
using plat::Vec3;

namespace {

/// The live entries of a list of weak handles, in order.
template <class T>
std::vector<std::shared_ptr<T>> Live(const std::vector<std::weak_ptr<T>>& list) {
  // The result holds strong handles in a list of its own, so a caller may loop over it while balls
  // are created or forgotten in the source list.
  std::vector<std::shared_ptr<T>> out;
  out.reserve(list.size());
  for (auto& w : list)
    if (auto s = w.lock(); s && !s->destroyed()) out.push_back(std::move(s));
  return out;
}

/// Where a dropping ball is drawn to; the pocket's own position when it has no drop point.
Vec3 DropPoint(const std::shared_ptr<BallBagCtl>& bag) {
  // Without a pocket the effect falls back to the world origin.
  return bag ? bag->GetIntoPoint() : Vec3::Zero();
}

}  // namespace

GameMgr* GameMgr::Instance() {
  static plat::SceneCached<GameMgr> cache(kPath);
  return cache.Get();
}

::Checkpoint& GameMgr::Checkpoint() {
  // One game's level, kept in its context.
  struct Level {
    ::Checkpoint level;
  };
  return plat::GameContext::Current().Get<Level>().level;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void GameMgr::Awake() {
  // Handlers first, so that for the events the table and balls share, this manager runs first.
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &GameMgr::Event_ClearCheckpoint);
  // Pow, the drop events, AllBallStop and AreaPlayEnd are the stages of one shot; each handler
  // below relies on what the earlier stages wrote into the round.
  EventMgr::Add(GameEvent::Pow, this, &GameMgr::Event_Pow);
  EventMgr::Add(GameEvent::AllBallStop, this, &GameMgr::Event_AllBallStop);
  EventMgr::Add(GameEvent::MainBallDrop, this, &GameMgr::Event_MainBallDrop);
  EventMgr::Add(GameEvent::BallDrop, this, &GameMgr::Event_BallDrop);
  EventMgr::Add(GameEvent::TargetBallDrop, this, &GameMgr::Event_TargetBallDrop);
  EventMgr::Add(GameEvent::ObstacleBallDrop, this, &GameMgr::Event_ObstacleBallDrop);
  EventMgr::Add(GameEvent::Combo, this, &GameMgr::Event_Combo);
  EventMgr::Add(GameEvent::ComboInterrupt, this, &GameMgr::Event_ComboInterrupt);
  EventMgr::Add(GameEvent::AreaPlayEnd, this, &GameMgr::Event_AreaPlayEnd);
  EventMgr::Add(GameEvent::Win, this, &GameMgr::Event_Win);
  EventMgr::Add(GameEvent::AreaWait, this, &GameMgr::Event_AreaWait);
  EventMgr::Add(GameEvent::UO_UseLengtheningLine, this, &GameMgr::Event_UseLengtheningLine);
  EventMgr::Add(GameEvent::UO_UseRegretBall, this, &GameMgr::Event_UseRegretBall);
  EventMgr::Add(GameEvent::UO_AddPhy, this, &GameMgr::Event_AddPhy);
  EventMgr::Add(GameEvent::UO_UseMoveMainBall, this, &GameMgr::Event_UseMoveMainBall);
  EventMgr::Add(GameEvent::HCC_Complete, this, &GameMgr::Event_HCC_Complete);

  plat::Time::SetTargetFrameRate(60);
  // A fixed world width to start with; the program fits the play view (table plus HUD bands)
  // to the real screen every frame.
  if (MainCamera* cam = MainCamera::Instance()) cam->camera.FitWidth(kViewHalfWidth);

  MaxCheckpoint = LevelReader::Count(CheckpointType::Normal);
  MaxHeroCheckpoint = LevelReader::Count(CheckpointType::Hero);

  // The configuration first: loading the profile checks its cue and skin against it.
  LocalDataMgr::Init();
  UserDataMgr::Load();
  // The replay lists are read when first needed and packed off the frame.
  VideoDataMgr::LoadLater();
  VideoDataMgr::SetBackgroundSaving(true);
  AdsMgr::Init();
  // The callback looks the manager up on each call instead of capturing this, so it holds no
  // pointer to a destroyed manager and answers false when there is none.
  LocalDataMgr::SetLengtheningLineSource([] {
    GameMgr* mgr = GameMgr::Instance();
    return mgr && mgr->LengtheningLine;
  });
}

void GameMgr::Start() {
  // The level editor's test request: enter that level at once, without spending energy.
  int scene = plat::PrefStore::Main().GetInt("scene", 0);
  // 0 is also the default of the missing key, so a normal start leaves here.
  if (scene == 0) return;
  int mode = plat::PrefStore::Main().GetInt("mode", 0);
  PlayView::Get().HideTitlePanel();
  // The play view gets the first chance to enter the level; only when it declines is the level
  // loaded directly.
  if (!PlayView::Get().IntoCheckpoint(scene, static_cast<CheckpointType>(mode)))
    LoadCheckpoint(scene, false, static_cast<CheckpointType>(mode), false);
}

void GameMgr::OnDestroy() {
  EventMgr::Clear();
  // Replay lists still being packed are stored before the scene goes.
  VideoDataMgr::SetBackgroundSaving(false);
}

// ---------------------------------------------------------------------------------------------
// Loading and clearing

bool GameMgr::LoadCheckpoint(int id, bool updateArea, CheckpointType checkpointType,
                             bool playVideo) {
  return loader_.Load(id, updateArea, checkpointType, playVideo);
}

int GameMgr::PhysicsSubSteps() const {
  auto* world = scene().FindSystem<plat::PhysicsWorld>();
  // 0 tells the caller that the scene has no physics world.
  return world ? world->subSteps : 0;
}

void GameMgr::SetPhysicsSubSteps(int count) { scene().System<plat::PhysicsWorld>().subSteps = count; }

void GameMgr::Event_ClearCheckpoint(const EventPayload&) {
  Log::Info("清理关卡");
  // A longer line bought for a shot never fired ends with its level (the HUD shows it off).
  LengtheningLine = false;
  // The handles of everything being destroyed here are kept, since the table and ball members are
  // reset below and no longer lead to those objects.
  clearing_.clear();
  if (auto table = GetTable()) {
    clearing_.push_back(table->gameObject().handle());
    scene().Destroy(&table->gameObject());
  }
  tableCtl.reset();
  if (auto container = ballContainer.lock())
    for (auto& child : container->children()) {
      // The child list is walked without a copy, which relies on Destroy leaving the child in the
      // list for now. DestroyImmediate would need the copy that DeleteAllBall makes.
      clearing_.push_back(child);
      scene().Destroy(child.get());
    }
  mainBallCtl.reset();
  ballCtlList.clear();
  ballCtlBaseList.clear();
  LatentBallList.clear();
  black8Ball.reset();
  // With no round, a drop or area event that still arrives from the old table is ignored by the
  // handlers that check for one.
  round.reset();
  tableMaxBall = 0;
  Win = false;
  checkInterval = 0;
  GameState = ::GameState::Title;
  // Event_AllBallStop tests this first, so a late stop event cannot switch the state from Title to
  // Operate.
  hasCheckpoint_ = false;
  // A replay ends with its table: what comes next is played, not replayed, until a load says so.
  isPlayVideo = false;
  // A move allowed in the level left behind is not carried into the next one.
  CanDragMainBall = false;
  aids_.WithdrawMove();
  ResetSpinPoint();
}

void GameMgr::CreateBall(const ::Ball& ball) {
  auto container = ballContainer.lock();
  // The template name is built from the numeric type and colour: type 2 with colour 1 loads
  // "Prefabs/Ball/Ball_2_1". Renumbering either enum would therefore pick other templates.
  std::string path = "Prefabs/Ball/Ball_" + std::to_string(int(ball.Type)) + "_" +
                     std::to_string(int(ball.Color));
  plat::GameObject* obj = plat::TemplateRegistry::Instantiate(path, scene(), container.get());
  if (!obj) return;  // logged by the registry
  auto ctl = obj->GetComponentHandle<BallCtlBase>().lock();
  if (!ctl) {
    Log::Error("CreateBall: " + path + " has no ball controller");
    // The half-made object is removed at once, so no ball without a controller stays on the table.
    scene().DestroyImmediate(obj);
    return;
  }
  ctl->Init(ball);
  if (ball.Type == BallType::Main)
    mainBallCtl = std::dynamic_pointer_cast<MainBallCtl>(ctl);
  else
    ballCtlList.push_back(std::dynamic_pointer_cast<BallCtl>(ctl));
  // The cue ball is in this list but not in ballCtlList. Loops over movement, records and counts
  // use this one, while target and type searches use the other.
  ballCtlBaseList.push_back(ctl);

  auto shadows = ballShadowContainer.lock();
  plat::GameObject* companion =
      plat::TemplateRegistry::Instantiate("Prefabs/Ball/BallIncidentalCtl", scene(), shadows.get());
  // The ball is already listed by now, so a missing companion costs only the companion and the
  // ball stays in play.
  if (!companion) return;
  if (auto inc = companion->GetComponentHandle<BallIncidentalCtl>().lock()) {
    inc->Init(ctl);
    ctl->ballIncidentalCtl = inc;
  }
}

// Empties the table for a rebuild within the same level. The balls go immediately because
// IEUseRegretBall creates their replacements right afterwards. black8Ball and tableMaxBall are
// kept: Event_AllBallStop still needs them after an undo.
void GameMgr::DeleteAllBall() {
  if (auto container = ballContainer.lock()) {
    // Copy first: destroying a child changes the list.
    auto children = container->children();
    for (auto& child : children) scene().DestroyImmediate(child.get());
  }
  ballCtlBaseList.clear();
  mainBallCtl.reset();
  ballCtlList.clear();
  LatentBallList.clear();
}

void GameMgr::RestTable() {
  for (auto& b : GetAllBallCtlList()) b->Rest();
}

void GameMgr::SetLife(int value) {
  Life = value;
  // The event carries the new total, not the change, and as exactly an int32_t.
  EventMgr::Tigger<GameEvent::SetLife>(int32_t(Life));
}

void GameMgr::AddLife(int value) {
  Life += value;
  EventMgr::Tigger<GameEvent::SetLife>(int32_t(Life));
}

// ---------------------------------------------------------------------------------------------
// Accessors

std::shared_ptr<MainBallCtl> GameMgr::GetMainBallCtl() const {
  auto m = mainBallCtl.lock();
  // An object can be destroyed while some handle still keeps it in memory, so such a cue ball is
  // reported as missing.
  return m && !m->destroyed() ? m : nullptr;
}

std::vector<std::shared_ptr<BallCtl>> GameMgr::GetBallCtlList() const { return Live(ballCtlList); }

std::vector<std::shared_ptr<BallCtlBase>> GameMgr::GetAllBallCtlList() const {
  return Live(ballCtlBaseList);
}

std::shared_ptr<TableCtl> GameMgr::GetTable() const {
  auto t = tableCtl.lock();
  return t && !t->destroyed() ? t : nullptr;
}

std::vector<std::shared_ptr<BallCtl>> GameMgr::GetTargetBall() const {
  BallType target = BallType::None;
  // Without a RoundMgr the target stays None, and only balls of that very type would match.
  if (RoundMgr* rm = RoundMgr::Instance()) target = rm->GetTargetBallType();
  std::vector<std::shared_ptr<BallCtl>> out;
  for (auto& b : GetBallCtlList())
    if (b->Ball.Type == target) out.push_back(b);
  return out;
}

Vec3 GameMgr::GetBallNearbyVacancy(Vec3 pos, const BallCtlBase* self) {
  auto& world = scene().System<plat::PhysicsWorld>();
  const plat::GameObject* me = self ? &self->gameObject() : nullptr;
  // Slightly smaller than a ball, so a neighbour that merely touches the spot does not block it:
  // at two radii apart the swept sphere misses by the tolerance.
  const double radius = LocalDataMgr::BallRadius - kVacancyTolerance;
  auto taken = [&](const Vec3& p) {
    // The sphere drops from 5 above the spot and collects everything on the way down; the ball
    // being placed and objects under destruction are then passed over.
    for (auto& hit : world.SphereCastAll({p.x, p.y + 5, p.z}, radius, {0, -1, 0})) {
      const plat::GameObject* obj = hit.gameObject;
      if (!obj || obj == me || obj->destroying()) continue;
      if (obj->tag() != TagMgr::MainBall && obj->tag() != TagMgr::Ball) continue;
      // A ball on its way down a pocket has left the table.
      if (auto* ball = obj->GetComponent<BallCtlBase>(); ball && ball->InBag()) continue;
      return true;
    }
    return false;
  };
  // Without a table, any spot within the levels' reach is acceptable.
  plat::Rect area{-LevelReader::MaxCoordinate, LevelReader::MaxCoordinate,
                  2 * LevelReader::MaxCoordinate, 2 * LevelReader::MaxCoordinate};
  if (auto table = GetTable()) area = table->tableInSize;
  return Tools::GetBallNearbyVacancy(pos, taken, area, levelRandom);
}

void GameMgr::PlaceMainBall(Vec3 pos, Vec3 startPos) {
  auto main = GetMainBallCtl();
  if (!main) return;
  // The window lets the ball go a little past the cloth; it settles back on it.
  if (auto table = GetTable()) {
    // In this rectangle y is the upper z edge and height runs downward from it: {-1, 2, 2, 4}
    // covers x from -1 to 1 and z from -2 to 2.
    const plat::Rect& r = table->tableInSize;
    pos = {std::clamp(pos.x, r.x, r.x + r.width), 0, std::clamp(pos.z, r.y - r.height, r.y)};
  }
  main->SetPos(pos);
  // Compared after clamping, so a drag that ends on its starting spot does not count as a move.
  const bool moved = main->Ball.X != startPos.x || main->Ball.Z != startPos.z;
  aids_.MainBallPlaced(moved);
  RoundMgr* rm = RoundMgr::Instance();
  auto last = rm ? rm->GetLatelyRound() : nullptr;
  if (!last) return;  // before the first shot, that shot records where it starts
  // An undo rebuilds the table from this record. Without the correction, taking back the next shot
  // would return the cue ball to where it stood before it was moved.
  for (::Ball& b : last->BallList)
    if (b.Type == BallType::Main) {
      b.X = main->Ball.X;
      b.Z = main->Ball.Z;
    }
}

// ---------------------------------------------------------------------------------------------
// Per frame

void GameMgr::PointerPressed(plat::Vec2 screenPos) {
  // Only noted here and handled in the next Update; of several presses before that, the last
  // position counts.
  pointerPressed_ = true;
  pointerPos_ = screenPos;
  if (auto table = GetTable())
    if (auto area = table->areaCtl.lock()) area->PointerPressed();
}

void GameMgr::Update() {
  VideoDataMgr::Pump();
  CheckAllBallState();
  // The press is used up even when the checks below reject it. Otherwise a tap made during a shot
  // would select a ball once the table comes to rest.
  bool pressed = std::exchange(pointerPressed_, false);
  if (!pressed || GameState != ::GameState::Operate || PlayView::Get().TopWindowOpen()) return;
  MainCamera* cam = MainCamera::Instance();
  if (!cam) return;
  plat::Ray ray = cam->camera.ScreenPointToRay(pointerPos_);
  auto hits = scene().System<plat::PhysicsWorld>().RaycastAll(ray.origin, ray.direction);
  // The ray passes through whatever else it meets; the first companion object in the hit list
  // takes the press and ends the search.
  for (auto& hit : hits) {
    if (!hit.gameObject || hit.gameObject->tag() != TagMgr::BallIncidentalCtl) continue;
    if (auto* inc = hit.gameObject->GetComponent<BallIncidentalCtl>()) inc->Select();
    return;
  }
}

void GameMgr::CheckAllBallState() {
  if (GameState != ::GameState::Pow) return;
  // Movement is checked about twice a second rather than every frame. If the last ball stops 1.1
  // seconds into a shot, that is noticed at about 1.5. One moving ball is enough to wait for
  // another interval.
  checkInterval += plat::Time::deltaTime();
  if (checkInterval < 0.5) return;
  checkInterval = 0;
  for (auto& b : GetAllBallCtlList())
    if (b->IsMove) return;
  // Event_AllBallStop sets the state to Operate, which ends this polling until the next shot.
  EventMgr::Tigger<GameEvent::AllBallStop>();
}

// ---------------------------------------------------------------------------------------------
// The referee

std::shared_ptr<BallDropParameter> GameMgr::Drop(const EventPayload& payload) {
  auto* p = EventMgr::PayloadAs<std::shared_ptr<BallDropParameter>>(payload);
  // A payload of another type gives nullptr, which every drop handler treats as nothing to judge.
  return p ? *p : nullptr;
}

void GameMgr::InterruptCombo() {
  // Acts only while the shot is still legal and has a combo, so a second foul in the same shot
  // raises no further ComboInterrupt. Callers have to run this before they clear LegalBatting.
  if (round && round->LegalBatting && round->GetCombo() > 0) {
    round->ComboList.clear();
    EventMgr::Tigger<GameEvent::ComboInterrupt>();
  }
}

void GameMgr::Forget(const BallCtlBase* ballCtl) {
  auto same = [ballCtl](const auto& w) {
    auto s = w.lock();
    // Handles that have already expired are swept out along with the given ball.
    return !s || s.get() == ballCtl;
  };
  std::erase_if(ballCtlList, same);
  std::erase_if(ballCtlBaseList, same);
}

bool GameMgr::OnTable(BallType type) const {
  // A ball still sinking into a pocket does not count, because Event_BallDrop has already taken it
  // off the list.
  for (auto& b : GetBallCtlList())
    if (b->Ball.Type == type) return true;
  return false;
}

bool GameMgr::Waiting(BallType type) const {
  for (auto& b : LatentBallList)
    if (b.Type == type) return true;
  return false;
}

void GameMgr::Event_Pow(const EventPayload& payload) {
  auto* pow = EventMgr::PayloadAs<std::shared_ptr<PowParameter>>(payload);
  RoundMgr* rm = RoundMgr::Instance();
  if (!pow || !*pow || !rm) {
    Log::Error("GameMgr.Event_Pow: no shot parameter or no RoundMgr; the shot is not recorded");
    return;
  }
  auto last = rm->GetLatelyRound();
  auto main = GetMainBallCtl();
  // Only the first shot of a level saves this. It is where IEUseRegretBall puts the cue ball when
  // that shot is taken back.
  if (!last && main) rm->InitMainBallPos = main->transform().position();

  auto r = std::make_shared<Round>();
  // Taken before the round is added, so the first shot gets index 0, which Event_TargetBallDrop
  // reads as firstShot.
  r->Index = static_cast<int32_t>(rm->GetRoundList().size());
  r->CheckpointID = Checkpoint().ID;
  r->ClubsID = UserDataMgr::UserData().NowClubs;
  if (auto table = GetTable())
    if (auto area = table->areaCtl.lock()) {
      Vec3 a = area->GetPos();
      r->AreaPos_X = a.x;
      r->AreaPos_Z = a.z;
    }
  r->PowDire_X = (*pow)->PowDire.x;
  r->PowDire_Z = (*pow)->PowDire.z;
  r->PowValue = (*pow)->PowValue;
  r->AimingPoint_X = (*pow)->AimingPoint.x;
  r->AimingPoint_Y = (*pow)->AimingPoint.y;
  if (last) {
    // The running combo, the crown and the target type carry over from shot to shot; a crown lost
    // once stays lost until the shot that lost it is taken back.
    r->LastCombo = last->GetCombo();
    r->Crown = last->Crown;
    r->TargetBallType = last->TargetBallType;
    // The conditions are cloned so that progress made in this shot stays out of the previous
    // round, and an undo falls back to the older state.
    for (auto& c : last->CondList) r->CondList.push_back(Tools::Clone(c));
  } else {
    for (auto& c : Checkpoint().CheckpointCondList) r->CondList.push_back(Tools::Clone(c));
  }
  round = r;
  rm->AddRound(r);
  NowRoundUseRegretBall = false;
  LengtheningLine = false;
  // From here on CheckAllBallState polls the balls.
  GameState = ::GameState::Pow;
  CanDragMainBall = false;
  aids_.WithdrawMove();
}

void GameMgr::Event_MainBallDrop(const EventPayload& payload) {
  auto drop = Drop(payload);
  auto ball = drop ? drop->BallCtlBase.lock() : nullptr;
  // A ball already on its way down (it slid through a pocket mouth) drops only once.
  if (!ball || ball->InBag() || !round) return;
  PlayView::Get().PlaySE(SE::fouls);
  // Comes before LegalBatting is cleared: InterruptCombo ignores an illegal shot, so the other way
  // round the combo would survive and no event would be raised.
  InterruptCombo();
  round->LegalBatting = false;
  round->Crown = false;
  if (auto main = std::dynamic_pointer_cast<MainBallCtl>(ball)) {
    main->IntoBag(drop->BallBagCtl.lock().get());
    main->IsCollision = true;
  }
  // The right to place the ball outlives the end of the shot; the next shot, an undo or a cleared
  // level withdraws it.
  CanDragMainBall = true;
}

void GameMgr::Event_BallDrop(const EventPayload& payload) {
  auto drop = Drop(payload);
  RoundMgr* rm = RoundMgr::Instance();
  auto ball = drop ? drop->BallCtlBase.lock() : nullptr;
  if (!ball || ball->InBag() || !round || !rm) return;
  BallType target = rm->GetTargetBallType();
  // The drop may also settle which type has to be potted. The new target is written to the round
  // before the drop event goes out.
  const ShotReferee::Classified kind = ShotReferee::ClassifyDrop(target, ball->Ball.Type);
  if (kind.target != target) round->TargetBallType = kind.target;
  if (kind.isTarget) EventMgr::Tigger<GameEvent::TargetBallDrop>(drop);
  else EventMgr::Tigger<GameEvent::ObstacleBallDrop>(drop);
  // Runs after the drop events. The guard above then sees the ball as in the bag and ignores a
  // second report of the same drop.
  ball->IntoBag(drop->BallBagCtl.lock().get());
  // The ball object lives on while it sinks, but the counts made at rest must no longer include
  // it.
  Forget(ball.get());
}

void GameMgr::Event_TargetBallDrop(const EventPayload& payload) {
  auto drop = Drop(payload);
  auto ball = drop ? drop->BallCtlBase.lock() : nullptr;
  if (!ball || !round) return;
  auto bag = drop->BallBagCtl.lock();
  // Added before the facts are gathered, so targetDrops includes this ball: the second one of a
  // shot is judged with 2.
  round->TargetBallDropList.push_back(ball->Ball);

  ShotReferee::TargetDrop facts;
  facts.legal = round->LegalBatting;
  if (auto main = GetMainBallCtl()) {
    // Finds the cue ball's first contact with this ball and looks at the contact just before it.
    // Cushion then ball gives true; ball, cushion, ball gives false, because the first contact has
    // nothing before it.
    auto& all = main->collisionAllList;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].lock().get() != &ball->gameObject()) continue;
      auto before = i > 0 ? all[i - 1].lock() : nullptr;
      facts.cueCameOffCushion = before && before->tag() == TagMgr::Edge;
      break;
    }
  }
  facts.ballTouchedCushion = !ball->collisionEdgeList.empty();
  facts.touchedByCue = std::any_of(ball->collisionBallList.begin(), ball->collisionBallList.end(),
                                   [](const ::Ball& b) { return b.Type == BallType::Main; });
  facts.targetDrops = static_cast<int>(round->TargetBallDropList.size());
  facts.firstShot = round->Index == 0;
  const ShotReferee::DropVerdict v = ShotReferee::JudgeTargetDrop(facts);

  // The combo is raised ahead of the special shots, so its count is handled before their effects
  // and conditions.
  if (v.combo) EventMgr::Tigger<GameEvent::Combo>(drop);
  Vec3 at = DropPoint(bag);
  PlayView& view = PlayView::Get();
  // The verdicts are tested independently, so one ball can earn several of them. The counters
  // belong to the round and disappear with it on an undo.
  if (v.barbBall) {
    view.ShowParticle(PlayParticle::SpecialBall, at);
    ++round->BarbBallCount;
    HeroCondCheck(CheckpointCondType::BarbBall, ball.get(), bag.get());
    EventMgr::Tigger<GameEvent::BarbBall>(drop);
  }
  if (v.turnOverBall) {
    ++round->TurnOverBallCount;
    HeroCondCheck(CheckpointCondType::TurnOverBall, ball.get(), bag.get());
    EventMgr::Tigger<GameEvent::TurnOverBall>(drop);
  }
  if (v.relayBall) {
    view.ShowParticle(PlayParticle::SpecialBall, at);
    ++round->RelayBallCount;
    HeroCondCheck(CheckpointCondType::RelayBall, ball.get(), bag.get());
    EventMgr::Tigger<GameEvent::RelayBall>(drop);
  }
  if (v.severalBalls) view.ShowParticle(PlayParticle::SpecialBall, at);
  if (v.firstIntoBag) HeroCondCheck(CheckpointCondType::FirstIntoBag, ball.get(), bag.get());
  if (v.intoBag) HeroCondCheck(CheckpointCondType::IntoBag, ball.get(), bag.get());
  if (v.hollowBall) {
    view.ShowParticle(PlayParticle::HollowBall, at);
    HeroCondCheck(CheckpointCondType::HollowBall, ball.get(), bag.get());
  }
}

void GameMgr::Event_ObstacleBallDrop(const EventPayload& payload) {
  auto drop = Drop(payload);
  auto ball = drop ? drop->BallCtlBase.lock() : nullptr;
  if (!ball || !round) return;
  if (!isPlayVideo) PlayView::Get().PlaySE(SE::fouls);
  round->ObstacleBallDropList.push_back(ball->Ball);
  // The same order as for a pocketed cue ball: the combo is broken while the shot still counts as
  // legal.
  InterruptCombo();
  round->LegalBatting = false;
  round->Crown = false;
}

void GameMgr::Event_Combo(const EventPayload& payload) {
  // Hero levels leave before AddCombo, so their rounds build up no combo here.
  if (Checkpoint().CheckpointType == CheckpointType::Hero || !round) return;
  auto drop = Drop(payload);
  int c = round->AddCombo();
  // The sounds are consecutive enum values from combo_1 on: a combo of 3 plays the third, and 9 is
  // clamped to 6 and plays the sixth.
  PlayView::Get().PlaySE(static_cast<SE>(int(SE::combo_1) + std::clamp(c, 1, 6) - 1));
  Vec3 at = drop ? DropPoint(drop->BallBagCtl.lock()) : Vec3::Zero();
  PlayView::Get().ShowComboReward(LocalDataMgr::GetComboReward(Checkpoint().ID, c), at);
}

void GameMgr::Event_ComboInterrupt(const EventPayload&) {
  if (round) round->ClearCombo();
}

void GameMgr::Event_AllBallStop(const EventPayload&) {
  if (!hasCheckpoint_) return;  // nothing to judge, and no aiming without a level
  RoundMgr* rm = RoundMgr::Instance();
  BallType target = rm ? rm->GetTargetBallType() : BallType::None;
  // Set even when there is no round, so aiming is possible again in any loaded level.
  GameState = ::GameState::Operate;
  checkInterval = 0;
  if (!round) return;

  ShotReferee::AtRest rest;
  rest.target = target;
  rest.targetDropped = !round->TargetBallDropList.empty();
  rest.legal = round->LegalBatting;
  rest.combo = round->GetCombo();
  rest.levelHasBlack = black8Ball.has_value();
  rest.blackOnTable = OnTable(BallType::Black8);
  rest.blackWaiting = Waiting(BallType::Black8);
  rest.pureOnTable = OnTable(BallType::Pure);
  rest.pureWaiting = Waiting(BallType::Pure);
  rest.flowerOnTable = OnTable(BallType::Flower);
  rest.flowerWaiting = Waiting(BallType::Flower);
  // Pocketed balls were removed by Forget, so the difference is what the table lacks: 10 at most
  // with 8 left gives 2. Event_MainBallDrop does not forget the cue ball, so its drop adds nothing
  // here.
  rest.missingBalls = tableMaxBall - static_cast<int>(GetAllBallCtlList().size());
  rest.waitingBalls = static_cast<int>(LatentBallList.size());
  rest.won = Win;
  const ShotReferee::StopVerdict v = ShotReferee::JudgeAllStopped(rest);

  // Covers fouls that show only once everything rests, on top of those the drop handlers have
  // already marked.
  if (v.foul) {
    InterruptCombo();
    round->Crown = false;
    round->LegalBatting = false;
  }
  // Relies on the referee asking for this only when levelHasBlack was true, because black8Ball is
  // dereferenced directly.
  if (v.returnBlack) {
    // The black ball went down early: it comes back at its level position.
    CreateBall(*black8Ball);
    if (v.blackReturnBreaksCombo) {
      round->LegalBatting = false;
      // Raised directly, not through InterruptCombo, which would do nothing now that the shot is
      // marked illegal.
      EventMgr::Tigger<GameEvent::ComboInterrupt>();
    }
  }
  if (v.newTarget) round->TargetBallType = *v.newTarget;
  for (int i = 0; i < v.bringIn && !LatentBallList.empty(); ++i) {
    ::Ball next = LatentBallList.front();
    // next is a copy, so erasing the front entry does not change the ball about to be created.
    // Waiting balls come in first in, first out.
    LatentBallList.erase(LatentBallList.begin());
    CreateBall(next);
  }
  // Only noted here; Event_AreaPlayEnd acts on it, and may still take the shot back.
  Win = v.win;
}

void GameMgr::Event_AreaWait(const EventPayload& payload) {
  auto* ring = EventMgr::PayloadAs<int32_t>(payload);
  if (!ring || !round) return;
  if (*ring == 0) round->AreaInto_0 = true;
  else if (*ring == 1) round->AreaInto_1 = true;
  else if (*ring == 2) round->AreaInto_2 = true;
}

void GameMgr::Event_AreaPlayEnd(const EventPayload&) {
  auto main = GetMainBallCtl();
  if (!main || !round) return;
  ShotReferee::ShotEnd end;
  end.legal = round->LegalBatting;
  end.targetDrops = static_cast<int>(round->TargetBallDropList.size());
  end.won = Win;
  // Read before the block further down clears the flag, so the verdict still knows the cue ball
  // went in.
  end.cuePocketed = main->IsIntoBag;
  const ShotReferee::EndVerdict v = ShotReferee::JudgeShotEnd(end);

  if (v.manyBall) {
    ++round->ManyBallCount;
    HeroCondCheck(CheckpointCondType::ManyBall, nullptr, nullptr);
    EventMgr::Tigger<GameEvent::ManyBall>();
  }
  // About 0.033 seconds at 60 frames a second. Undo and auto-aim wait that long, so the rest of
  // this handler is done before balls are deleted or aimed at.
  double twoFrames = 2 * plat::Time::deltaTime();
  if (v.outcome == ShotReferee::Outcome::Win) {
    // The winning shot's record keeps the table it left, like every other shot's.
    RecordTable();
    EventMgr::Tigger<GameEvent::Win>();
    return;
  }
  // The table is not recorded on this path, since the undo removes this round anyway. The life is
  // charged at once, before the delayed undo runs.
  if (v.outcome == ShotReferee::Outcome::TakeBack) {
    Win = false;
    Invoke("HQ", twoFrames, [this] { HQ(); });
    if (v.loseLife) LoseLife();
    return;
  }
  Invoke("AutoAim", twoFrames, [this] { AutoAim(); });
  ResetSpinPoint();

  // Puts a pocketed cue ball back at the centre of the world. Its constraints and both velocities
  // are reset too, so nothing of the fall moves it when physics goes on.
  if (main->IsIntoBag) {
    main->IsIntoBag = false;
    main->gameObject().SetActive(true);
    // Off the tube's layer: at rest the cue ball is on Hide until the next shot.
    main->gameObject().SetLayer(LayerMgr::Hide);
    main->SetPos(Vec3::Zero());
    if (main->rgd) {
      main->rgd->SetConstraints(PoolPhysics::kBallConstraints);
      main->rgd->SetVelocity(Vec3::Zero());
      main->rgd->SetAngularVelocity(Vec3::Zero());
    }
    PlayView::Get().ShowParticle(PlayParticle::BallSelect, main->transform().position());
  }
  // Has to follow the cue ball's return, or the record would hold its position in the pocket and
  // an undo would rebuild it there.
  RecordTable();
  if (v.loseLife) LoseLife();
}

void GameMgr::RecordTable() {
  if (!round) return;
  // Cleared first, so recording a round again replaces the old table instead of adding to it.
  // Positions come from the transforms, because the stored Ball data need not match where a ball
  // rolled to.
  round->BallList.clear();
  for (auto& b : GetAllBallCtlList()) {
    ::Ball copy = b->Ball;
    Vec3 p = b->transform().position();
    copy.X = p.x;
    copy.Z = p.z;
    round->BallList.push_back(copy);
  }
  round->LatentBallList = LatentBallList;
}

void GameMgr::ResetSpinPoint() {
  // The spin point lives with the cue until the spin control exists.
  if (CueView* clubs = CueView::Instance()) clubs->ResetAimingPoint();
  PlayView::Get().ResetSpinPoint();
}

void GameMgr::LoseLife() {
  if (isPlayVideo) return;
  AddLife(-1);
  // With 2 lives the loss leaves 1 and play goes on; with 1 it leaves 0 and the window for the
  // level type opens. Tutorial levels open none.
  if (Life > 0) return;
  if (Checkpoint().CheckpointType == CheckpointType::Normal) PlayView::Get().ShowRetry();
  else if (Checkpoint().CheckpointType == CheckpointType::Hero)
    PlayView::Get().ShowHeroResult(false);
}

void GameMgr::Event_Win(const EventPayload&) {
  switch (Checkpoint().CheckpointType) {
    case CheckpointType::Guide: {
      auto& steps = UserDataMgr::UserData().GuideStepList;
      // The step is added only once, however often the tutorial is won.
      if (std::find(steps.begin(), steps.end(), GuideStep::StartBall) == steps.end())
        UserDataMgr::AddGuideStep(GuideStep::StartBall);
      // The callback may run after the scene is gone, so it holds a weak handle and checks it
      // instead of using this.
      std::weak_ptr<plat::GameObject> self = gameObject().handle();
      PlayView::Get().LeaveTutorial([self] {
        if (self.expired()) return;
        EventMgr::Tigger<GameEvent::ClearCheckpoint>();
        PlayView::Get().ShowTitlePanel();
      });
      PlayView::Get().HideFirstGuide();
      GameState = ::GameState::Title;
      return;
    }
    case CheckpointType::Hero:
      if (isPlayVideo) break;
      // The order matters: the all-combo condition and the restrictions are settled first, because
      // GetStarCount is read right after them for the stored result.
      if (round && round->Crown) HeroCondCheck(CheckpointCondType::ALLCombo, nullptr, nullptr);
      HeroCondCheck();
      GameState = ::GameState::Title;
      UserDataMgr::PassHeroCheckpoint(Checkpoint().ID, RoundMgr::Instance()
                                                         ? RoundMgr::Instance()->GetStarCount()
                                                         : 0);
      PlayView::Get().ShowHeroResult(true);
      return;
    case CheckpointType::Normal: {
      if (isPlayVideo) break;
      bool crown = round && round->Crown;
      if (crown) {
        std::weak_ptr<plat::GameObject> self = gameObject().handle();
        // With a crown, the state change and the result window wait for the all-combo show to
        // finish. The handle is resolved again inside, so a manager destroyed in the meantime is
        // left alone.
        PlayView::Get().PlayAllCombo([self] {
          auto obj = self.lock();
          GameMgr* mgr = obj ? obj->GetComponent<GameMgr>() : nullptr;
          if (!mgr) return;
          mgr->GameState = ::GameState::Title;
          PlayView::Get().ShowResult();
        });
      } else {
        GameState = ::GameState::Title;
        PlayView::Get().ShowResult();
      }
      // Progress is stored at once in both cases, so leaving during the show does not lose the
      // pass.
      UserDataMgr::PassCheckpoint(Checkpoint().ID, crown);
      return;
    }
  }
  // A replay ends the level itself.
  Win = false;
}

// ---------------------------------------------------------------------------------------------
// Hero conditions, aids and the parts still to come

void GameMgr::HeroCondCheck(CheckpointCondType condType, const BallCtlBase* ballCtl,
                            const BallBagCtl* bagCtl) {
  if (!round) return;
  // Stays empty for conditions that have no pocket, such as ManyBall, just as the ball is passed
  // as null.
  std::optional<BallBagType> bag;
  if (bagCtl) bag = bagCtl->ballBagType;
  HeroCondJudge::Check(round->CondList, condType, ballCtl ? &ballCtl->Ball : nullptr, bag);
}

void GameMgr::HeroCondCheck() {
  if (round) HeroCondJudge::CompleteRestrictions(round->CondList);
}

void GameMgr::Event_HCC_Complete(const EventPayload&) { PlayView::Get().PlaySE(SE::get_star); }

bool GameMgr::IsAutoAimCandidate(const BallCtl& ball) const {
  return AutoAimer::IsCandidate(ball);
}

// A new AutoAimer is built for each call, so no choice is carried over from the previous aim.
void GameMgr::AutoAim() { AutoAimer(*this).Aim(); }

void GameMgr::AutoAim(const BallCtl* ballCtl) { AutoAimer(*this).Aim(ballCtl); }

bool GameMgr::AutoAimSelectBallBag(const BallCtl* ballCtl) {
  return AutoAimer(*this).SelectBallBag(ballCtl);
}

bool GameMgr::UseLengtheningLine() { return aids_.UseLengtheningLine(); }

bool GameMgr::UseRegretBall() { return aids_.UseRegretBall(); }

bool GameMgr::UseMoveMainBall() { return aids_.UseMoveMainBall(); }

// Holds for one shot: Event_Pow clears it, as do an undo and leaving the level.
void GameMgr::Event_UseLengtheningLine(const EventPayload&) { LengtheningLine = true; }

void GameMgr::Event_UseMoveMainBall(const EventPayload&) { CanDragMainBall = true; }

void GameMgr::Event_AddPhy(const EventPayload& payload) {
  // any_cast matches the exact type, so an amount sent as anything but int32_t is ignored without
  // a sound.
  if (auto* amount = std::any_cast<int32_t>(&payload); amount && *amount < 0)
    PlayView::Get().PlaySE(SE::minus_energy);
}

void GameMgr::Event_UseRegretBall(const EventPayload& payload) { IEUseRegretBall(payload); }

void GameMgr::HQ() { IEUseRegretBall({}); }

void GameMgr::IEUseRegretBall(const EventPayload& payload) {
  // A refused undo changes nothing at all, not even the flags (a cue ball pocketed in the
  // running shot keeps its right to be placed).
  RoundMgr* rm = RoundMgr::Instance();
  // Before the first shot there is nothing to take back.
  if (!rm || !rm->GetLatelyRound()) return;
  if (GameState == ::GameState::Pow) {
    // Rebuilding the table under rolling balls would judge the shot against the wrong record.
    Log::Warning("GameMgr.IEUseRegretBall: a shot is running; nothing is taken back");
    return;
  }
  CanDragMainBall = false;
  aids_.WithdrawMove();
  NowRoundUseRegretBall = true;
  rm->RemoveLatelyRound();
  DeleteAllBall();
  LengtheningLine = false;
  // Read after the removal, so this is the shot before the one undone. With shots 0, 1 and 2
  // recorded, shot 2 goes and the table is rebuilt as shot 1 left it. With only shot 0 there is no
  // round left, and the level's own layout is used.
  round = rm->GetLatelyRound();
  if (round) {
    for (const ::Ball& b : round->BallList) CreateBall(b);
    // Appending is enough because DeleteAllBall has just emptied the waiting list; without that
    // the queue would grow with every undo.
    for (const ::Ball& b : round->LatentBallList) LatentBallList.push_back(b);
  } else {
    // The level's start, with the cue ball where the first shot was fired from (the player
    // may have moved it before that shot).
    for (::Ball b : Checkpoint().BallList) {
      // The loop works on copies, so the level's own cue ball position stays as loaded.
      if (b.Type == BallType::Main) {
        b.X = rm->InitMainBallPos.x;
        b.Z = rm->InitMainBallPos.z;
      }
      CreateBall(b);
    }
    for (const ::Ball& b : Checkpoint().LatentBallList) LatentBallList.push_back(b);
  }
  if (Checkpoint().CheckpointType == CheckpointType::Normal)
    if (auto table = GetTable())
      if (auto area = table->areaCtl.lock()) area->UpdateArea(false, 0, 0);
  Invoke("AutoAim", 2 * plat::Time::deltaTime(), [this] { AutoAim(); });
  // Raised last, when the balls, the waiting list and the round already show the restored state.
  EventMgr::Tigger<GameEvent::RegretBallCall>();
}
