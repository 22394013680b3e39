/*
 * Numbers the starting balls from 1 by position and looks up the black ball, handing it back as a
 * copy.
 */
#include "leveldata/Checkpoint.h"

void Checkpoint::AssignBallIds() {
  for (size_t i = 0; i < BallList.size(); ++i) BallList[i].ID = static_cast<int32_t>(i + 1);
}

std::optional<Ball> Checkpoint::FindBlackBall() const {
  for (const auto* list : {&BallList, &LatentBallList})
    for (const Ball& b : *list)
      if (b.Type == BallType::Black8) return b;
  return std::nullopt;
}
