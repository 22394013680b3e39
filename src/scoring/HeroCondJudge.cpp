/*
 * Moves hero conditions from open to complete or failed by editing the caller's list in place.
 * Check picks the open conditions of the reported kind and either completes them at once, tests
 * them as restrictions, which can only fail there, or as achievements, which can only complete
 * there. CompleteRestrictions settles the restrictions that survived, so it must run after the
 * last restriction report: a violation reported later would find nothing open.
 */
#include "scoring/HeroCondJudge.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

#include "foundation/EventMgr.h"
#include "platform/store/Log.h"

namespace {

bool IsOpen(const CheckpointCond& c) { return !c.IsComplete && !c.IsFail; }

}  // namespace

void HeroCondJudge::Check(std::vector<CheckpointCond>& conds, CheckpointCondType condType,
                          const Ball* ball, std::optional<BallBagType> bag) {
  // Kinds outside the table, and trick kinds that are never judged, change nothing.
  if (condType < CheckpointCondType::ALLCombo || condType >= CheckpointCondType::CaromBall) return;
  // By index: a handler of the raised events may not keep references into the list valid.
  for (size_t i = 0; i < conds.size(); ++i) {
    // This reference is good only until Complete or Fail raises its event, so nothing may touch
    // cond after the switch.
    CheckpointCond& cond = conds[i];
    if (cond.CondType != condType || !IsOpen(cond)) continue;
    switch (condType) {
      case CheckpointCondType::ALLCombo:
        // One report is enough: ball, bag, SubType and Value are not consulted.
        Complete(cond);
        break;
      case CheckpointCondType::NotMoveBall:
      case CheckpointCondType::NoCollisionEdge:
        CheckRestriction(cond, ball);
        break;
      default:
        CheckAchievement(cond, ball, bag);
        break;
    }
  }
}

void HeroCondJudge::CompleteRestrictions(std::vector<CheckpointCond>& conds) {
  for (size_t i = 0; i < conds.size(); ++i) {
    CheckpointCond& cond = conds[i];
    bool restriction = cond.CondType == CheckpointCondType::NotMoveBall ||
                       cond.CondType == CheckpointCondType::NoCollisionEdge;
    if (restriction && IsOpen(cond)) Complete(cond);
  }
}

std::optional<int> HeroCondJudge::TargetCount(const CheckpointCond& cond) {
  const std::string text = cond.Value.value_or("");
  // A decimal integer, optionally signed, with surrounding spaces allowed.
  size_t begin = text.find_first_not_of(" \t\r\n");
  // For blank text npos + 1 wraps to 0, which does no harm because begin is npos too and the parse
  // is skipped.
  size_t end = text.find_last_not_of(" \t\r\n") + 1;
  int value = 0;
  bool ok = false;
  if (begin != std::string::npos) {
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over. In "+-5" it
    // stays, and the parse fails instead of yielding -5.
    if (text[begin] == '+' && begin + 1 < end && text[begin + 1] != '-') ++begin;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Requiring ptr to reach last rejects "3.5", although 3 was read; a number too large for int
    // fails through ec.
    ok = first < last && ec == std::errc() && ptr == last;
  }
  if (!ok) {
    plat::Log::Warning("hero condition: Value \"" + text +
                       "\" is not a whole number; the count cannot be reached");
    return std::nullopt;
  }
  return value;
}

void HeroCondJudge::Complete(CheckpointCond& cond) {
  cond.IsComplete = true;
  // The copy is taken after the flag is set, so handlers see the settled state.
  EventMgr::Tigger<GameEvent::HCC_Complete>(std::make_shared<CheckpointCond>(cond));
}

void HeroCondJudge::Fail(CheckpointCond& cond) {
  cond.IsFail = true;
  EventMgr::Tigger<GameEvent::HCC_Fail>(std::make_shared<CheckpointCond>(cond));
}

bool HeroCondJudge::BallMatches(const CheckpointCond& cond, const Ball* ball) {
  return ball && ball->Type == cond.BallType && ball->Color == cond.BallColor;
}

bool HeroCondJudge::PocketCounts(const CheckpointCond& cond, std::optional<BallBagType> bag) {
  if (!cond.BagTypeList) {
    // Level files always carry the list; treat a missing one as "any pocket".
    plat::Log::Warning("hero condition: BagTypeList is missing; every pocket counts");
    return true;
  }
  const auto& bags = *cond.BagTypeList;
  if (bags.empty()) return true;
  // A non-empty list needs a known pocket: nullopt fails here but passes with an empty list.
  return bag && std::find(bags.begin(), bags.end(), *bag) != bags.end();
}

void HeroCondJudge::CheckRestriction(CheckpointCond& cond, const Ball* ball) {
  bool edge = cond.CondType == CheckpointCondType::NoCollisionEdge;
  switch (cond.SubType) {
    case CheckpointCondSubType::OneBall:
      if (BallMatches(cond, ball)) Fail(cond);
      break;
    case CheckpointCondSubType::AnyPure:
      if (ball && ball->Type == BallType::Pure) {
        if (!edge) plat::Log::Info("关卡条件失败：不移动球");
        Fail(cond);
      }
      break;
    case CheckpointCondSubType::AnyFlower:
      if (ball && ball->Type == BallType::Flower) Fail(cond);
      break;
    case CheckpointCondSubType::AllBall:
      // Needs no ball, unlike the cases above; under NotMoveBall this sub-type leaves the
      // condition open.
      if (edge) Fail(cond);
      break;
    default:
      break;
  }
}

void HeroCondJudge::CheckAchievement(CheckpointCond& cond, const Ball* ball,
                                     std::optional<BallBagType> bag) {
  switch (cond.SubType) {
    case CheckpointCondSubType::AnyCount: {
      // Reach persists between calls: with Value "3" the third counted pocket completes the
      // condition.
      if (PocketCounts(cond, bag)) ++cond.Reach;
      auto target = TargetCount(cond);
      if (target && cond.Reach >= *target) Complete(cond);
      break;
    }
    case CheckpointCondSubType::OneBall:
      if (BallMatches(cond, ball) && PocketCounts(cond, bag)) Complete(cond);
      break;
    default:
      break;
  }
}
