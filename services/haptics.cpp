#include "services/haptics.h"

namespace services {

void Haptics::Play(HapticType type) {
  played_.push_back(type);
  if (onPlay) onPlay(type);
}

}  // namespace services
