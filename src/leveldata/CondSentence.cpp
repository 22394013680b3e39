/*
 * Turns a hero condition into the sentence its row shows. TextId picks a language text from the
 * condition's kind, sub-kind and pockets, Format fills in the count, and Split cuts the result at
 * the icon markers into pieces; Build then joins those pieces' words into plain text. An id of 0
 * means no sentence and travels through as an empty string. Nothing is kept between calls; texts
 * and the player's language come from LocalDataMgr.
 */
#include "leveldata/CondSentence.h"

#include <set>

#include "leveldata/LocalDataMgr.h"
#include "platform/store/Log.h"

namespace {

using Type = CheckpointCondType;
using Sub = CheckpointCondSubType;
using Bag = BallBagType;

/// Counted pocketing into a named group of pockets: the group and its text.
struct BagSetText {
  // A set, so the order and repeats of a condition's pocket list make no difference to the match.
  std::set<Bag> bags;
  int id;
};

const BagSetText kBagSetTexts[] = {
    {{Bag::LeftTop, Bag::LeftBottom, Bag::RightTop, Bag::RightBottom}, 10801},
    {{Bag::LeftTop, Bag::LeftBottom}, 10802},
    {{Bag::RightTop, Bag::RightBottom}, 10803},
    {{Bag::Top, Bag::Bottom}, 10804},
    {{Bag::LeftTop, Bag::Top, Bag::RightTop}, 10805},
    {{Bag::LeftBottom, Bag::Bottom, Bag::RightBottom}, 10806},
};

/// The text of an IntoBag/AnyCount condition: the one whose group is exactly its pocket set.
int BagSetTextId(const CheckpointCond& cond) {
  // A null and an empty list both give an empty set, which equals no group, so the result is 0.
  // The list Bottom, Top, Bottom becomes {Top, Bottom} and yields 10804.
  std::set<Bag> bags;
  if (cond.BagTypeList) bags.insert(cond.BagTypeList->begin(), cond.BagTypeList->end());
  for (const BagSetText& t : kBagSetTexts)
    if (t.bags == bags) return t.id;
  return 0;
}

/// Every occurrence of `from` in `text` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text. Split relies on this: it replaces "#BALL" by a
  // string that contains "#BALL", and searching from `at` again would never end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

int CondSentence::TextId(const CheckpointCond& cond) {
  const Sub sub = cond.SubType;
  switch (cond.CondType) {
    case Type::FirstIntoBag: return 10000;
    case Type::HollowBall:
      if (sub == Sub::OneBall) return 10100;
      if (sub == Sub::AnyCount) return 10101;
      if (sub == Sub::AnyFlower) return 10102;
      if (sub == Sub::AnyPure) return 10103;
      return 0;
    case Type::NotMoveBall:
      if (sub == Sub::OneBall) return 10200;
      if (sub == Sub::AnyPure) return 10201;
      if (sub == Sub::AnyFlower) return 10202;
      return 0;
    case Type::NoCollisionEdge:
      if (sub == Sub::AllBall) return 10300;
      if (sub == Sub::OneBall) return 10301;
      return 0;
    case Type::ManyBall: return 10400;
    case Type::RelayBall:
    case Type::BarbBall:
    case Type::TurnOverBall: {
      // These three kinds share one layout: base for the named ball, base + 1 for a count, so
      // BarbBall with AnyCount gives 10601.
      const int base = cond.CondType == Type::RelayBall  ? 10500
                       : cond.CondType == Type::BarbBall ? 10600
                                                         : 10700;
      if (sub == Sub::OneBall) return base;
      if (sub == Sub::AnyCount) return base + 1;
      return 0;
    }
    case Type::IntoBag:
      if (sub == Sub::OneBall) return 10800;
      if (sub == Sub::AnyCount) return BagSetTextId(cond);
      return 0;
    default: return 0;  // None, ALLCombo, CaromBall and unknown kinds have no sentence
  }
}

bool CondSentence::UsesValue(const CheckpointCond& cond) {
  const Sub sub = cond.SubType;
  // RelayBall, BarbBall and TurnOverBall also accept AnyCount, yet their texts take no Value, so
  // the sub-kind alone cannot decide.
  if (cond.CondType == Type::HollowBall)
    return sub == Sub::AnyCount || sub == Sub::AnyFlower || sub == Sub::AnyPure;
  return cond.CondType == Type::IntoBag && sub == Sub::AnyCount;
}

std::string CondSentence::Format(const CheckpointCond& cond, int language) {
  const int id = TextId(cond);
  if (id == 0) return "";
  std::string text = LocalDataMgr::GetLanguageText(id, language);
  if (UsesValue(cond)) text = ReplaceAll(text, ValuePlaceholder, cond.Value.value_or(""));
  return text;
}

std::vector<CondSentence::Piece> CondSentence::Split(const CheckpointCond& cond, int language) {
  const std::string ball = BallMarker;
  const std::string bag = BagMarker;
  std::string text = Format(cond, language);
  // Line breaks serve as cut marks. "Pot #BALL into #BAG" becomes the five pieces "Pot ", ball, "
  // into ", pocket and a final empty text.
  text = ReplaceAll(text, ball, "\n" + ball + "\n");
  text = ReplaceAll(text, bag, "\n" + bag + "\n");

  std::optional<BallBagType> firstBag;
  if (cond.BagTypeList && !cond.BagTypeList->empty()) firstBag = cond.BagTypeList->front();

  std::vector<Piece> pieces;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    std::string part = text.substr(start, end == std::string::npos ? end : end - start);
    Piece piece;
    if (part == ball) {
      piece.kind = PieceKind::Ball;
      piece.ballNumber = LocalDataMgr::GetBallNumber(cond.BallType, cond.BallColor);
      piece.text = BallName(piece.ballNumber, language);
    } else if (part == bag) {
      piece.kind = PieceKind::Bag;
      piece.bag = firstBag;
      piece.text = BagName(firstBag, language);
    } else {
      piece.text = std::move(part);
    }
    pieces.push_back(std::move(piece));
    // Tested after the push, so the last piece is kept and an empty sentence still gives one empty
    // text piece.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pieces;
}

std::string CondSentence::Build(const CheckpointCond& cond, int language) {
  std::string out;
  for (const Piece& p : Split(cond, language)) out += p.text;
  return out;
}

std::string CondSentence::Build(const CheckpointCond& cond) {
  return Build(cond, LocalDataMgr::GetLanguage());
}

std::string CondSentence::BallName(int ballNumber, int language) {
  if (ballNumber < 0 || ballNumber > 15) {
    plat::Log::Warning("CondSentence: the condition names no known ball (number " +
                       std::to_string(ballNumber) + ")");
    return "?";
  }
  return LocalDataMgr::GetLanguageText(BallNameId + ballNumber, language);
}

std::string CondSentence::BagName(std::optional<BallBagType> bag, int language) {
  // No pocket maps to 0, so the lookup uses BagNameId itself; RightBottom gives 11106.
  const int number = bag ? static_cast<int>(*bag) : 0;
  if (number < 0 || number > 6) {
    plat::Log::Warning("CondSentence: unknown pocket " + std::to_string(number));
    return "?";
  }
  return LocalDataMgr::GetLanguageText(BagNameId + number, language);
}
