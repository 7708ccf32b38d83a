#pragma once
// What audio sources need from a sound library: voices that play a clip at
// a gain, once or looping, and can be stopped and asked about.
#include "engine/audio/audio_clip.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Makes the clip ready to play (decodes it); may throw ContentError.
  virtual void Prepare(AudioClip& clip) {}
  // A new voice's id (> 0), or 0 when nothing could play.
  virtual int Play(const AudioClipPtr& clip, bool loop, float gain) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetGain(int voice, float gain) = 0;
  // A looping voice plays its current pass to the end and falls silent.
  virtual void EndLoop(int voice) = 0;
  // Real time passed since the last call.
  virtual void Advance(float seconds) {}
};

}  // namespace engine
