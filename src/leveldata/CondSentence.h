#pragma once
// The sentence of a hero condition: which language text it uses and how its markers are filled.
#include <optional>
#include <string>
#include <vector>

#include "leveldata/BallBagType.h"
#include "leveldata/CheckpointCond.h"

/// Builds the line a condition row shows. The language text is chosen by the condition's kind
/// and sub-kind (and, for counted pocketing, by its set of pockets); texts that carry the count
/// have "{0}" replaced by the condition's Value. The marker "#BALL" stands for the named ball
/// and "#BAG" for the first pocket of the pocket list. Languages are the values LocalDataMgr
/// uses: 0 Chinese, 1 English, 2 Portuguese.
class CondSentence {
 public:
  /// Marker of the condition's ball, of its first pocket, and the placeholder of its Value.
  static constexpr const char* BallMarker = "#BALL";
  static constexpr const char* BagMarker = "#BAG";
  static constexpr const char* ValuePlaceholder = "{0}";
  /// Text ids of the ball names (plus the ball number 0-15) and of the pocket names (plus the
  /// pocket number 1-6; the id itself names "any pocket", for an empty pocket list).
  static constexpr int BallNameId = 11000;
  static constexpr int BagNameId = 11100;

  /// What one piece of a row is: plain text, the ball icon or the pocket icon.
  enum class PieceKind { Text, Ball, Bag };

  /// One piece of a row, left to right. `text` is the piece's words; for an icon it is the
  /// name of what the icon shows, for rows that cannot draw it.
  struct Piece {
    PieceKind kind = PieceKind::Text;
    std::string text;
    /// Ball icons: the ball number (LocalDataMgr::GetBallNumber), -1 for no known ball.
    int ballNumber = -1;
    /// Pocket icons: the first pocket of the list; none when the list is empty (any pocket).
    std::optional<BallBagType> bag;

    bool operator==(const Piece&) const = default;
  };

  /// The language text id of a condition; 0 when the condition has no sentence.
  static int TextId(const CheckpointCond& cond);
  /// Whether the condition's text is a format whose "{0}" takes the condition's Value.
  static bool UsesValue(const CheckpointCond& cond);

  /// The condition's text in `language` with the Value filled in and the markers kept; empty
  /// when the condition has no sentence.
  static std::string Format(const CheckpointCond& cond, int language);
  /// The row's pieces: the formatted text cut before and after every marker, empty pieces
  /// kept, each marker piece turned into an icon piece.
  static std::vector<Piece> Split(const CheckpointCond& cond, int language);
  /// The finished sentence as plain text: the markers replaced by the ball's and pocket's names.
  static std::string Build(const CheckpointCond& cond, int language);
  /// The same in the player's language.
  static std::string Build(const CheckpointCond& cond);

  /// Name of a ball by its number (0 the cue ball, 8 the black ball); "?" for no known ball.
  static std::string BallName(int ballNumber, int language);
  /// Name of a pocket; "any pocket" for none.
  static std::string BagName(std::optional<BallBagType> bag, int language);
};
