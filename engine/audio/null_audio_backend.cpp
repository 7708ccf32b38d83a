/*
 * Simulates playback by adding up time. Play appends a voice under a fresh id, Advance ages the
 * voices and removes those that have run out, and the remaining calls look a voice up by id, doing
 * nothing when it is gone.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
template <class It>
It FindVoice(It begin, It end, int voice) {
  // With ids 2, 5 and 9, a search for 4 lands on 5, so the id must be compared before the result
  // counts as found.
  It it = std::lower_bound(begin, end, voice, [](const auto& v, int id) { return v.first < id; });
  return it != end && it->first == voice ? it : end;
}
}  // namespace

NullAudioBackend::Voices::iterator NullAudioBackend::Find(int voice) { return FindVoice(voices_.begin(), voices_.end(), voice); }
NullAudioBackend::Voices::const_iterator NullAudioBackend::Find(int voice) const {
  return FindVoice(voices_.begin(), voices_.end(), voice);
}

int NullAudioBackend::Play(const AudioClipPtr& clip, bool loop, float gain) {
  if (!clip) return 0;
  voices_.emplace_back(++lastId_, Voice{clip, loop, gain, 0});
  return lastId_;
}

void NullAudioBackend::Stop(int voice) {
  if (auto it = Find(voice); it != voices_.end()) voices_.erase(it);
}

void NullAudioBackend::SetGain(int voice, float gain) {
  if (auto it = Find(voice); it != voices_.end()) it->second.gain = gain;
}

void NullAudioBackend::EndLoop(int voice) {
  auto it = Find(voice);
  if (it == voices_.end() || !it->second.loop) return;
  Voice& v = it->second;
  v.loop = false;
  // A loop's elapsed time spans all its passes: at 5 seconds of a 2 second clip it becomes 1,
  // leaving 1 second to play. Without this the next Advance would remove the voice at once.
  if (v.clip->length > 0) v.elapsed = std::fmod(v.elapsed, v.clip->length);  // the pass under way
}

void NullAudioBackend::Advance(float seconds) {
  for (auto& [id, v] : voices_) v.elapsed += seconds;
  std::erase_if(voices_, [](const std::pair<int, Voice>& entry) {
    const Voice& v = entry.second;
    return !v.loop && v.elapsed >= v.clip->length;
  });
}

}  // namespace engine
