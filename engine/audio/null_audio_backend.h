#pragma once
// The silent backend: every voice is kept with its clip, gain, loop flag and
// play time, and ends when its clip's length has passed, so tests can assert
// on what would be heard.
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
 public:
  struct Voice {
    AudioClipPtr clip;
    bool loop;
    float gain;
    float elapsed;
  };
  const char* name() const override { return "null"; }
  int Play(const AudioClipPtr& clip, bool loop, float gain) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override { return Find(voice) != voices_.end(); }
  void SetGain(int voice, float gain) override;
  void EndLoop(int voice) override;
  void Advance(float seconds) override;

  // The voices playing now, by id (in the order they began).
  const std::vector<std::pair<int, Voice>>& voices() const { return voices_; }

 private:
  using Voices = std::vector<std::pair<int, Voice>>;
  Voices::iterator Find(int voice);
  Voices::const_iterator Find(int voice) const;
  // Ids only grow, so the list stays sorted by them; it keeps its storage, so
  // a sound started in a steady frame allocates nothing.
  Voices voices_;
  int lastId_ = 0;
};

}  // namespace engine
