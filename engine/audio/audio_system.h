#pragma once
// AudioSystem: the runtime's sound. It owns the backend (the null one until
// the platform opens SDL_mixer), the mixers, the loaded clips and the live
// sources, and each frame brings every voice's gain up to date.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/runtime.h"

namespace engine {

class AudioSource;

class AudioSystem : public System {
 public:
  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }
  // Sources keep their voices on the old backend: switch before playing.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  // The mixer "Main", made with the system; more can be added.
  AudioMixer& mixer() { return *mixers_.front(); }
  AudioMixer& AddMixer(std::string name);
  AudioMixer* FindMixer(std::string_view name) const;
  // "Group" in the main mixer or "Mixer/Group"; null when there is none.
  AudioMixerGroup* FindGroup(std::string_view path) const;

  // A clip of content/ by resource path, loaded once; throws ContentError.
  AudioClipPtr LoadClip(std::string_view path);

  void Add(AudioSource& s);
  void AfterLateUpdate() override;

 private:
  Runtime& runtime_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::unique_ptr<AudioMixer>> mixers_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::vector<Ref<AudioSource>> sources_;
  uint64_t checkedFrees_ = 0;  // the runtime's frees() at the last pass over the handles
};

}  // namespace engine
