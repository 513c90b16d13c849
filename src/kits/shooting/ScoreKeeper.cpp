/*
 * Counts kills and adds their points to the score, tracks the last and longest kill distance, and
 * refreshes the score text if one is assigned.
 */
#include <algorithm>

#include "platform/Format.h"
#include "platform/Numeric.h"
#include "platform/Shooting.h"

namespace rw {

void ScoreKeeper::OnCreate() { instance = this; }

void ScoreKeeper::AddKill(int points, float distance) {
  ++kills;
  score = num::Add(score, points);
  lastDistance = distance;
  longestKill = std::max(longestKill, distance);
  if (scoreText) scoreText->text = Format::Int(score);
}

}  // namespace rw
