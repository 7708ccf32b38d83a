/*
 * Records each impact, dropping the oldest once 64 are held, then tells the listener.
 */
#include "services/haptics.h"

namespace services {

void Haptics::Play(HapticType type) {
  if (played_.size() == kRecorded) played_.erase(played_.begin());
  played_.push_back(type);
  if (onPlay) onPlay(type);
}

}  // namespace services
