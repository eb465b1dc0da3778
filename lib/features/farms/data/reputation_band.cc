/*
 * Maps a score to its colour and rating by testing thresholds from the highest down, so the first
 * match decides.
 */
#include "features/farms/data/reputation_band.h"

namespace hub::farms {

engine::Color reputationColor(double score) {
  if (score >= 80) return 0xFF43A047;
  if (score >= 60) return 0xFFF9A825;
  return 0xFFC62828;
}

std::string reputationLabel(double score) {
  if (score >= 80) return "Excellent";
  if (score >= 60) return "Good";
  if (score >= 40) return "Fair";
  return "Needs Improvement";
}

}  // namespace hub::farms
