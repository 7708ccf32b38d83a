#pragma once
// AudioSource: plays clips into a mixer group. Play starts its clip from the
// beginning (replacing what Play started before); PlayOneShot plays a clip
// over whatever plays, any number at once; Stop silences both. isPlaying is
// about the clip Play started. Clearing `loop` while a loop plays lets the
// pass under way finish, then the source falls silent.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  std::string outputGroup;  // "Group" of the main mixer or "Mixer/Group"; empty: Master

  void Play();
  void Stop();
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  bool isPlaying() const;
  int playingOneShots() const;
  // The gain the source plays at now: volume times its group's gain.
  float gain() const;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override { Stop(); }

 private:
  friend class AudioSystem;
  void Refresh();  // once a frame: gains up to date, finished one-shots dropped
  bool sounding() const { return voice_ || !oneShots_.empty(); }
  struct OneShot {
    int voice;
    float scale;
  };
  int voice_ = 0;
  bool voiceLoops_ = false;
  std::vector<OneShot> oneShots_;
  bool registered_ = false;
};

}  // namespace engine
