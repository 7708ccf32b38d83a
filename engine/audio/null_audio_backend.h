#pragma once
// The silent backend: every voice is kept with its clip, gain, loop flag and
// play time, and ends when its clip's length has passed, so tests can assert
// on what would be heard.
#include <map>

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
  void Stop(int voice) override { voices_.erase(voice); }
  bool IsPlaying(int voice) const override { return voices_.count(voice) > 0; }
  void SetGain(int voice, float gain) override;
  void EndLoop(int voice) override;
  void Advance(float seconds) override;

  // The voices playing now, by id.
  const std::map<int, Voice>& voices() const { return voices_; }

 private:
  std::map<int, Voice> voices_;
  int lastId_ = 0;
};

}  // namespace engine
