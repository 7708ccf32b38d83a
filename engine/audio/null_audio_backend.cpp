#include "engine/audio/null_audio_backend.h"

#include <cmath>

namespace engine {

int NullAudioBackend::Play(const AudioClipPtr& clip, bool loop, float gain) {
  if (!clip) return 0;
  voices_[++lastId_] = Voice{clip, loop, gain, 0};
  return lastId_;
}

void NullAudioBackend::SetGain(int voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void NullAudioBackend::EndLoop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.loop) return;
  Voice& v = it->second;
  v.loop = false;
  if (v.clip->length > 0) v.elapsed = std::fmod(v.elapsed, v.clip->length);  // the pass under way
}

void NullAudioBackend::Advance(float seconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    v.elapsed += seconds;
    if (!v.loop && v.elapsed >= v.clip->length) {
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
