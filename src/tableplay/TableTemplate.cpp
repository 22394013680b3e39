#include "tableplay/TableTemplate.h"

#include <cmath>
#include <string>

#include "foundation/LayerMgr.h"
#include "foundation/TagMgr.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/AreaRingCtl.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/BallBagDestroyCtl.h"
#include "tableplay/BlockCtl.h"
#include "tableplay/BlockMgr.h"
#include "tableplay/ClothTextures.h"
#include "tableplay/EdgeCtl.h"
#include "tableplay/MianBallProtectCtl.h"
#include "tableplay/PoolPhysics.h"
#include "tableplay/TableCtl.h"
#include "tableplay/TableRenderer.h"

using plat::GameObject;
using plat::Quat;
using plat::Vec3;

namespace {

constexpr double kW = TableTemplate::kHalfWidth;
constexpr double kL = TableTemplate::kHalfLength;
constexpr double kRail = TableTemplate::kCushionDepth + TableTemplate::kRailWidth;
// The outer frame's walls reach from below the bed up to the nose height.
constexpr double kWallBottom = -1.5;
constexpr double kWallHeight = TableTemplate::kNoseHeight - kWallBottom;
constexpr double kWallCentreY = kWallBottom + kWallHeight / 2;
// Cushions and jaws are boxes whose sharp lower edge is the nose: a ball meets them there, above
// its equator, as it meets a real cushion.
constexpr double kCushionHeight = 1.5;
constexpr double kCushionCentreY = TableTemplate::kNoseHeight + kCushionHeight / 2;
constexpr double kJawLength = 3.2;      // jaw faces run through the rail to the outer wall
constexpr double kJawThickness = 1.5;
constexpr double kTubeRadius = 0.8;     // inner radius of a pocket tube
// Tube walls stay below any ball on the cloth, so casts along the cloth never meet them.
constexpr double kTubeTop = -0.55;
constexpr double kDeg = M_PI / 180.0;
// A dropping ball is drawn down to here, inside the tube below its walls' top.
constexpr double kIntoDepth = -1.1;

Vec3 P(double x, double z) { return {x, 0, z}; }

// Direction `deg` degrees from `away` toward `out` (both unit, perpendicular).
Vec3 Turn(Vec3 away, Vec3 out, double deg) {
  return away * std::cos(deg * kDeg) + out * std::sin(deg * kDeg);
}

TableTemplate::Pocket Corner(BallBagType type, double sx, double sz) {
  TableTemplate::Pocket p{};
  p.type = type;
  p.mouthWidth = TableTemplate::kCornerMouth;
  double t = p.mouthWidth / std::sqrt(2.0);
  p.tipA = P(sx * kW, sz * (kL - t));  // on the long rail
  p.tipB = P(sx * (kW - t), sz * kL);  // on the short rail
  p.faceA = Turn(P(0, -sz), P(sx, 0), TableTemplate::kCornerJawAngle);
  p.faceB = Turn(P(-sx, 0), P(0, sz), TableTemplate::kCornerJawAngle);
  p.mouth = (p.tipA + p.tipB) * 0.5;
  p.inward = P(sx, sz).Normalized();
  p.hole = p.mouth + p.inward * 0.9;
  p.holeRadius = 1.05;
  // The ball touches the trigger when its centre reaches the mouth line.
  p.triggerRadius = 0.4;
  p.autoAimPoint = p.mouth + p.inward * 0.2;
  p.intoPoint = p.hole + Vec3{0, kIntoDepth, 0};
  return p;
}

TableTemplate::Pocket Side(BallBagType type, double sx) {
  TableTemplate::Pocket p{};
  p.type = type;
  p.mouthWidth = TableTemplate::kSideMouth;
  p.tipA = P(sx * kW, p.mouthWidth / 2);
  p.tipB = P(sx * kW, -p.mouthWidth / 2);
  p.faceA = Turn(P(0, 1), P(sx, 0), TableTemplate::kSideJawAngle);
  p.faceB = Turn(P(0, -1), P(sx, 0), TableTemplate::kSideJawAngle);
  p.mouth = P(sx * kW, 0);
  p.inward = P(sx, 0);
  p.hole = p.mouth + p.inward * 0.8;
  p.holeRadius = 1.1;
  p.triggerRadius = 0.3;
  p.autoAimPoint = p.mouth + p.inward * 0.2;
  p.intoPoint = p.hole + Vec3{0, kIntoDepth, 0};
  return p;
}

// A static box collider object; `yawDeg` turns its local z toward the wanted direction.
GameObject* Box(plat::Scene& scene, GameObject* parent, const std::string& name, Vec3 centre,
                Vec3 size, double yawDeg, int layer,
                const std::shared_ptr<plat::PhysicMaterial>& material, bool trigger = false) {
  GameObject* go = scene.CreateObject(name, parent);
  go->transform().SetLocalPosition(centre);
  go->transform().SetLocalRotation(Quat::Yaw(yawDeg));
  go->SetLayer(layer);
  auto* box = go->AddComponent<plat::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  box->SetMaterial(material);
  return go;
}

double YawOf(Vec3 dir) { return std::atan2(dir.x, dir.z) / kDeg; }

void AddEdge(GameObject* go, EdgeType type) {
  go->SetTag(TagMgr::Edge);
  go->AddComponent<EdgeCtl>()->edgeType = type;
}

EdgeType CushionAt(Vec3 tip) {
  for (auto& c : TableTemplate::Cushions())
    if ((c.from - tip).Length() < 1e-9 || (c.to - tip).Length() < 1e-9) return c.type;
  return EdgeType::LeftTop;
}

void BuildCushions(plat::Scene& scene, GameObject* table) {
  GameObject* root = scene.CreateObject("Cushions", table);
  const auto& mat = PoolPhysics::CushionMaterial();
  for (auto& c : TableTemplate::Cushions()) {
    double len = (c.to - c.from).Length();
    Vec3 centre = (c.from + c.to) * 0.5 + c.outward * (kRail / 2);
    centre.y = kCushionCentreY;
    bool alongZ = std::abs(c.outward.x) > 0.5;
    Vec3 size = alongZ ? Vec3{kRail, kCushionHeight, len} : Vec3{len, kCushionHeight, kRail};
    GameObject* go = Box(scene, root, "Cushion_" + std::to_string(int(c.type)), centre, size, 0,
                         0, mat);
    go->GetComponent<plat::BoxCollider>()->SetSharpEdges(true);
    AddEdge(go, c.type);
  }
  // Jaw faces: one box per tip, its face on the jaw line, the box on the cushion's side.
  for (auto& p : TableTemplate::Pockets()) {
    const std::pair<Vec3, Vec3> jaws[] = {{p.tipA, p.faceA}, {p.tipB, p.faceB}};
    int k = 0;
    for (auto& [tip, face] : jaws) {
      Vec3 side{face.z, 0, -face.x};
      if (side.Dot(p.hole - tip) > 0) side = -side;
      Vec3 centre = tip + face * (kJawLength / 2) + side * (kJawThickness / 2);
      centre.y = kCushionCentreY;
      GameObject* go = Box(scene, root,
                           "Jaw_" + std::to_string(int(p.type)) + "_" + std::to_string(k++),
                           centre, {kJawThickness, kCushionHeight, kJawLength}, YawOf(face), 0,
                           mat);
      go->GetComponent<plat::BoxCollider>()->SetSharpEdges(true);
      AddEdge(go, CushionAt(tip));
    }
  }
  // The outer frame closes the pocket cups behind the holes.
  GameObject* frame = scene.CreateObject("Frame", table);
  double fx = kW + kRail + 0.5, fz = kL + kRail + 0.5;
  Box(scene, frame, "FrameLeft", {-fx, kWallCentreY, 0}, {1, kWallHeight, 2 * fz + 1}, 0, 0, mat);
  Box(scene, frame, "FrameRight", {fx, kWallCentreY, 0}, {1, kWallHeight, 2 * fz + 1}, 0, 0, mat);
  Box(scene, frame, "FrameFar", {0, kWallCentreY, fz}, {2 * fx + 1, kWallHeight, 1}, 0, 0, mat);
  Box(scene, frame, "FrameNear", {0, kWallCentreY, -fz}, {2 * fx + 1, kWallHeight, 1}, 0, 0, mat);
}

std::shared_ptr<BallBagCtl> BuildPocket(plat::Scene& scene, GameObject* parent,
                                        const TableTemplate::Pocket& p) {
  static const char* kNames[] = {"", "LeftTop", "Top", "RightTop", "LeftBottom", "Bottom",
                                 "RightBottom"};
  GameObject* go = scene.CreateObject(kNames[int(p.type)], parent);
  go->transform().SetLocalPosition(p.hole);
  go->SetLayer(LayerMgr::Tigger);
  auto* trigger = go->AddComponent<plat::SphereCollider>();
  trigger->SetRadius(p.triggerRadius);
  trigger->SetIsTrigger(true);
  auto* ctl = go->AddComponent<BallBagCtl>();
  ctl->ballBagType = p.type;
  GameObject* aim = scene.CreateObject("AutoAimPoint", go);
  aim->transform().SetPosition(p.autoAimPoint);
  GameObject* into = scene.CreateObject("IntoPoint", go);
  into->transform().SetPosition(p.intoPoint);
  ctl->autoAimPoint = aim->handle();
  ctl->intoPoint = into->handle();

  // The tube: eight wall boxes around the hole, and the bottom that ends a drop.
  GameObject* tube = scene.CreateObject("Tube", go);
  double wallY = (kTubeTop - TableTemplate::kTubeDepth - 1) / 2;
  double wallH = kTubeTop + TableTemplate::kTubeDepth + 1;
  for (int k = 0; k < 8; ++k) {
    double a = k * 45.0;
    Vec3 dir{std::sin(a * kDeg), 0, std::cos(a * kDeg)};
    Vec3 c = dir * (kTubeRadius + 0.25);
    c.y = wallY;
    Box(scene, tube, "Wall_" + std::to_string(k), c, {0.9, wallH, 0.5}, a, LayerMgr::Tube,
        PoolPhysics::TubeMaterial());
  }
  GameObject* bottom = Box(scene, tube, "Bottom", {0, -TableTemplate::kTubeDepth - 0.5, 0},
                           {2.5, 1, 2.5}, 0, LayerMgr::Tube, PoolPhysics::TubeMaterial());
  bottom->AddComponent<BallBagDestroyCtl>();
  return std::static_pointer_cast<BallBagCtl>(ctl->shared_from_this());
}

void BuildGuard(plat::Scene& scene, GameObject* table, TableCtl& ctl) {
  GameObject* guard = scene.CreateObject("MainProtectCollider", table);
  for (auto& p : TableTemplate::Pockets()) {
    Vec3 c = p.mouth + p.inward * 0.25;
    GameObject* go = Box(scene, guard, "Guard_" + std::to_string(int(p.type)), c,
                         {p.mouthWidth + 0.6, 2, 0.5}, YawOf(p.inward), LayerMgr::MainBallProtect,
                         PoolPhysics::CushionMaterial());
    auto* flash = go->AddComponent<MianBallProtectCtl>();
    ctl.meshRendererList.push_back(
        std::static_pointer_cast<plat::Renderable>(flash->shared_from_this()));
  }
  ctl.mainProtectCollider = guard->handle();
  guard->SetActive(false);  // the table turns it on in the tutorial level only
}

}  // namespace

const std::vector<TableTemplate::Pocket>& TableTemplate::Pockets() {
  static const std::vector<Pocket> pockets = {
      Corner(BallBagType::LeftTop, -1, 1),    Side(BallBagType::Top, -1),
      Corner(BallBagType::RightTop, -1, -1),  Corner(BallBagType::LeftBottom, 1, 1),
      Side(BallBagType::Bottom, 1),           Corner(BallBagType::RightBottom, 1, -1),
  };
  return pockets;
}

double TableTemplate::NoseReach() {
  return std::sqrt(PoolPhysics::kBallRadius * PoolPhysics::kBallRadius - kNoseHeight * kNoseHeight);
}

const std::vector<TableTemplate::Cushion>& TableTemplate::Cushions() {
  static const std::vector<Cushion> cushions = [] {
    double t = kCornerMouth / std::sqrt(2.0), s = kSideMouth / 2;
    return std::vector<Cushion>{
        {EdgeType::LeftTop, P(-kW, s), P(-kW, kL - t), P(-1, 0)},
        {EdgeType::RightTop, P(-kW, -(kL - t)), P(-kW, -s), P(-1, 0)},
        {EdgeType::Left, P(-(kW - t), kL), P(kW - t, kL), P(0, 1)},
        {EdgeType::Right, P(-(kW - t), -kL), P(kW - t, -kL), P(0, -1)},
        {EdgeType::LeftBottom, P(kW, s), P(kW, kL - t), P(1, 0)},
        {EdgeType::RightBottom, P(kW, -(kL - t)), P(kW, -s), P(1, 0)},
    };
  }();
  return cushions;
}

plat::Rect TableTemplate::TableInSize() {
  double r = PoolPhysics::kBallRadius;
  return {-kW + r, kL - r, 2 * (kW - r), 2 * (kL - r)};
}

void TableTemplate::Register() {
  plat::TemplateRegistry::Register(kPath, [](plat::Scene& s, GameObject* parent) {
    return Build(s, parent);
  });
}

GameObject* TableTemplate::Build(plat::Scene& scene, GameObject* parent) {
  PoolPhysics::Install(scene);
  GameObject* table = scene.CreateObject("Table_1", parent);
  table->SetTag(TagMgr::Table);
  auto* ctl = table->AddComponent<TableCtl>();
  ctl->tableInSize = TableInSize();
  ctl->cg.go = table->handle();

  // Cloths for index 0, the first ten levels and every skin of the shop, each at its index
  // (the indices no cloth has stay empty: a skin numbered far up makes one cloth, not all
  // those below it).
  int count = 11;
  for (auto& skin : LocalDataMgr::GetTableConfig()) count = std::max(count, skin.TableID + 1);
  ctl->textureList.assign(count, nullptr);
  for (int i = 0; i < 11; ++i) ctl->textureList[i] = ClothTextures::Get(i);
  for (auto& skin : LocalDataMgr::GetTableConfig())
    if (skin.TableID >= 0) ctl->textureList[skin.TableID] = ClothTextures::Get(skin.TableID);
  ctl->material.mainTexture = ctl->textureList.front();
  // The level's cloth from the first frame on (Start sets it again): drawn first with the
  // standard cloth, the table's screen-sized picture was painted twice at every level entry.
  ctl->SetMaterial();

  GameObject* body = scene.CreateObject("TableGo", table);
  auto* art = body->AddComponent<TableRenderer>();
  art->tableCtl = std::static_pointer_cast<TableCtl>(ctl->shared_from_this());
  ctl->tableGo = body->handle();
  ctl->meshRendererList.push_back(
      std::static_pointer_cast<plat::Renderable>(art->shared_from_this()));

  GameObject* bed = Box(scene, table, "Bed", {0, kBedTop - 0.5, 0},
                        {2 * (kW + kRail), 1, 2 * (kL + kRail)}, 0, LayerMgr::TableBottom,
                        PoolPhysics::BedMaterial());
  (void)bed;
  BuildCushions(scene, table);

  GameObject* pockets = scene.CreateObject("Pockets", table);
  for (auto& p : Pockets()) ctl->ballBagCtlList.push_back(BuildPocket(scene, pockets, p));

  BuildGuard(scene, table, *ctl);

  GameObject* area = scene.CreateObject("Area", table);
  area->SetTag(TagMgr::Area);
  auto* areaCtl = area->AddComponent<AreaCtl>();
  areaCtl->sortingOrder = 6;
  ctl->areaCtl = std::static_pointer_cast<AreaCtl>(areaCtl->shared_from_this());
  // Outermost ring first: a cue ball already inside several rings when they switch on enters
  // them from the outside in, so the innermost is the current one.
  std::vector<std::weak_ptr<AreaRingCtl>> rings(3);
  for (int k = 2; k >= 0; --k) {
    GameObject* ringGo = scene.CreateObject("Ring_" + std::to_string(k), area);
    ringGo->SetTag(TagMgr::Area);
    auto* ring = ringGo->AddComponent<AreaRingCtl>(k);
    ring->areaCtl = ctl->areaCtl;
    rings[k] = std::static_pointer_cast<AreaRingCtl>(ring->shared_from_this());
  }
  areaCtl->allAreaRingCtlList = rings;
  area->SetActive(false);  // the landing area shows itself when a level uses it

  GameObject* guide = scene.CreateObject("GuideLine", table);
  ctl->go_guideLine = guide->handle();
  guide->SetActive(false);

  GameObject* logo = scene.CreateObject("HeroLogo", table);
  ctl->cg_hero_logo.go = logo->handle();
  ctl->cg_hero_logo.alpha = 0;
  return table;
}

GameObject* TableTemplate::BuildBlockMgr(plat::Scene& scene, GameObject* mgrs) {
  GameObject* go = scene.CreateObject("BlockMgr", mgrs);
  auto* mgr = go->AddComponent<BlockMgr>();
  plat::Rect r = TableInSize();
  double w = r.width / kBlockColumns, h = r.height / kBlockRows;
  std::vector<std::shared_ptr<BlockCtl>> zones;
  for (int row = 0; row < kBlockRows; ++row) {
    for (int col = 0; col < kBlockColumns; ++col) {
      GameObject* z = scene.CreateObject(
          "Block_" + std::to_string(row) + "_" + std::to_string(col), go);
      z->transform().SetPosition({r.x + (col + 0.5) * w, 0, r.y - (row + 0.5) * h});
      z->transform().SetLocalScale({w, 1, h});
      z->SetLayer(LayerMgr::Tigger);
      auto* box = z->AddComponent<plat::BoxCollider>();
      box->SetSize({1, 1, 1});
      box->SetIsTrigger(true);
      auto* zone = z->AddComponent<BlockCtl>();
      zones.push_back(std::static_pointer_cast<BlockCtl>(zone->shared_from_this()));
    }
  }
  for (int row = 0; row < kBlockRows; ++row) {
    for (int col = 0; col < kBlockColumns; ++col) {
      auto& zone = zones[row * kBlockColumns + col];
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          int r2 = row + dr, c2 = col + dc;
          if (r2 < 0 || r2 >= kBlockRows || c2 < 0 || c2 >= kBlockColumns) continue;
          zone->nearBlockList.push_back(zones[r2 * kBlockColumns + c2]);
        }
      mgr->blockList.push_back(zone);
    }
  }
  return go;
}
