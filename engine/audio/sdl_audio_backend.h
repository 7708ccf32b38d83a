#pragma once
// The SDL_mixer backend: one mixer channel per voice. Open() returns nothing
// when no sound device can be opened (a machine without a sound card), and
// the caller keeps the null backend.
#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  static std::unique_ptr<SdlAudioBackend> Open();
  ~SdlAudioBackend() override;

  const char* name() const override { return "SDL_mixer"; }
  void Prepare(AudioClip& clip) override;
  int Play(const AudioClipPtr& clip, bool loop, float gain) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetGain(int voice, float gain) override;
  void EndLoop(int voice) override;

 private:
  SdlAudioBackend() = default;
  int ChannelOf(int voice) const;
  std::vector<int> owner_;  // the voice each channel plays, 0: none
  struct Looping {
    Uint32 startedAt = 0;  // SDL ticks
    Uint32 passMs = 0;     // one pass of the clip
  };
  std::vector<Looping> looping_;  // per channel, for the looping voices
  int lastId_ = 0;
};

}  // namespace engine
