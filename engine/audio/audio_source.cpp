/*
 * Turns the component's fields into voices on the audio backend and remembers the ids of those it
 * started. Play keeps one id in voice_, PlayOneShot adds ids to oneShots_, and Stop silences both
 * kinds. While the source holds an id, the AudioSystem calls Refresh each frame, which is when a
 * change to volume, mute, group or loop reaches a sound already playing.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/component_registry.h"
#include "engine/runtime.h"

namespace engine {

static Registration<AudioSource> audioSourceReg("AudioSource", [](auto& f) {
  f.Field("clip", &AudioSource::clip);
  f.Field("volume", &AudioSource::volume);
  f.Field("loop", &AudioSource::loop);
  f.Field("mute", &AudioSource::mute);
  f.Field("playOnAwake", &AudioSource::playOnAwake);
  f.Field("outputGroup", &AudioSource::outputGroup);
  f.Method("Play", &AudioSource::Play);
  f.Method("Stop", &AudioSource::Stop);
});

static AudioSystem& Audio(const Component& c) { return c.runtime().GetSystem<AudioSystem>(); }

void AudioSource::OnEnable() {
  if (!registered_) Audio(*this).Add(*this);
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

float AudioSource::gain() const {
  if (mute) return 0;
  AudioMixerGroup* g = outputGroup.empty() ? &Audio(*this).mixer().master() : Audio(*this).FindGroup(outputGroup);
  // A negative volume counts as 0, and a group path that matches nothing counts as gain 1, so
  // volume 0.5 then plays at 0.5.
  return std::max(volume, 0.0f) * (g ? g->gain() : 1.0f);
}

void AudioSource::Play() {
  AudioBackend& b = Audio(*this).backend();
  if (voice_) b.Stop(voice_);
  voice_ = clip ? b.Play(clip, loop, gain()) : 0;
  voiceLoops_ = voice_ && loop;
}

void AudioSource::Stop() {
  // Also called while the runtime is torn down, when its systems may be gone.
  AudioSystem* audio = runtime().FindSystem<AudioSystem>();
  if (!audio) return;
  AudioBackend& b = audio->backend();
  if (voice_) b.Stop(voice_);
  voice_ = 0;
  voiceLoops_ = false;
  for (auto& o : oneShots_) b.Stop(o.voice);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) return;
  // The scale is stored apart from the gain so that Refresh can multiply it with a newer gain. Id
  // 0 means nothing started and is not kept.
  if (int v = Audio(*this).backend().Play(oneShot, false, gain() * volumeScale)) oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const { return voice_ && Audio(*this).backend().IsPlaying(voice_); }

int AudioSource::playingOneShots() const {
  int n = 0;
  for (auto& o : oneShots_) n += Audio(*this).backend().IsPlaying(o.voice);
  return n;
}

void AudioSource::Refresh() {
  if (!sounding()) return;  // no gain to follow
  AudioBackend& b = Audio(*this).backend();
  std::erase_if(oneShots_, [&](const OneShot& o) { return !b.IsPlaying(o.voice); });
  // voiceLoops_ records how the voice was started, so EndLoop is sent once; setting loop again
  // afterwards takes effect at the next Play.
  if (voiceLoops_ && !loop) {
    b.EndLoop(voice_);
    voiceLoops_ = false;
  }
  float g = gain();
  if (voice_) b.SetGain(voice_, g);
  for (auto& o : oneShots_) b.SetGain(o.voice, g * o.scale);
}

}  // namespace engine
