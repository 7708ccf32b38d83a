/*
 * Connects sources, clips and mixers to one backend and drives them once a frame. The silent
 * backend is there from construction, so sources can play before SetBackend brings another.
 * LoadClip prepares a new clip with the current backend, and a source joins through Add when it is
 * first enabled.
 */
#include "engine/audio/audio_system.h"

#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/resources.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime), backend_(std::make_unique<NullAudioBackend>()) {
  // This mixer must stay first in the list: mixer() and group paths without a slash use front().
  mixers_.push_back(std::make_unique<AudioMixer>("Main"));
}

AudioSystem::~AudioSystem() {
  clips_.clear();  // decoded sounds go before the backend that made them
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = std::move(backend);
  for (auto& [path, clip] : clips_) {
    clip->data.reset();
    backend_->Prepare(*clip);
  }
}

AudioMixer& AudioSystem::AddMixer(std::string name) {
  if (FindMixer(name)) throw std::invalid_argument("there is already a mixer '" + name + "'");
  mixers_.push_back(std::make_unique<AudioMixer>(std::move(name)));
  return *mixers_.back();
}

AudioMixer* AudioSystem::FindMixer(std::string_view name) const {
  for (auto& m : mixers_) {
    if (m->name() == name) return m.get();
  }
  return nullptr;
}

AudioMixerGroup* AudioSystem::FindGroup(std::string_view path) const {
  size_t slash = path.find('/');
  // The first slash splits the path: "Music/Loud" asks mixer "Music" for group "Loud", and "A/B/C"
  // asks mixer "A" for "B/C".
  if (slash == std::string_view::npos) return mixers_.front()->FindGroup(path);
  AudioMixer* m = FindMixer(path.substr(0, slash));
  return m ? m->FindGroup(path.substr(slash + 1)) : nullptr;
}

AudioClipPtr AudioSystem::LoadClip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::filesystem::path base = runtime_.resources().root() / std::string(path);
  std::filesystem::path file = base.string() + ".wav";
  // When both files exist the .wav is used.
  if (!std::filesystem::exists(file)) file = base.string() + ".ogg";
  if (!std::filesystem::exists(file)) throw ContentError(base.string() + ".wav: no such sound (nor .ogg)");
  auto clip = std::make_shared<AudioClip>(ReadClipInfo(file));
  clip->path = std::string(path);
  // Prepare comes before the clip is stored, so a clip whose preparation throws is not cached and
  // the next LoadClip tries again.
  backend_->Prepare(*clip);
  clips_.emplace(std::string(path), clip);
  return clip;
}

void AudioSystem::Add(AudioSource& s) {
  // The mark keeps OnEnable from listing the source twice; a disabled source stays listed.
  s.registered_ = true;
  sources_.push_back(s.ref<AudioSource>());
}

void AudioSystem::AfterLateUpdate() {
  // The backend advances first, so Refresh already sees which voices ended in this frame.
  backend_->Advance(runtime_.time().unscaledDeltaTime);
  // Only a freeing since the last pass can have left a handle empty; after
  // this pass every handle is alive (refreshing frees nothing). Most sources
  // are silent and have nothing to refresh.
  if (runtime_.frees() != checkedFrees_) {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    checkedFrees_ = runtime_.frees();
  }
  for (const Ref<AudioSource>& s : sources_) {
    AudioSource* source = s.raw();
    if (source->sounding()) source->Refresh();
  }
}

}  // namespace engine
