/*
 * Turns decibel settings on a tree of groups into linear gains. SetFloat stores a clamped value
 * through an exposed parameter, and gain() multiplies up the parent chain at each call, so a
 * change shows the next time a gain is asked for. A group at silence therefore mutes everything
 * below it.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

float AudioMixerGroup::gain() const {
  float g = AudioMixer::DecibelsToGain(decibels_);
  return parent_ ? g * parent_->gain() : g;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // Created first, since master() returns the front group and AddGroup looks its parent up by
  // name.
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, std::string_view parent) {
  if (FindGroup(name)) throw std::invalid_argument("mixer '" + name_ + "' already has a group '" + name + "'");
  AudioMixerGroup* p = FindGroup(parent);
  if (!p) throw std::invalid_argument("mixer '" + name_ + "' has no group '" + std::string(parent) + "'");
  // Groups are held by pointer, so references and parent links stay valid as the vector grows.
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), p));
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (auto& g : groups_) {
    if (g->name() == name) return g.get();
  }
  return nullptr;
}

void AudioMixer::ExposeVolume(AudioMixerGroup& group, std::string parameter) {
  for (auto& e : exposed_) {
    if (e.parameter == parameter) {
      e.group = &group;
      return;
    }
  }
  exposed_.push_back({std::move(parameter), &group});
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  for (auto& e : exposed_) {
    if (e.parameter == parameter) {
      // Clamp would let NaN through, so it becomes silence.
      e.group->decibels_ = std::isnan(decibels) ? kMinDecibels : std::clamp(decibels, kMinDecibels, kMaxDecibels);
      return true;
    }
  }
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  for (auto& e : exposed_) {
    if (e.parameter == parameter) {
      decibels = e.group->decibels_;
      return true;
    }
  }
  return false;
}

float AudioMixer::DecibelsToGain(float decibels) {
  // Exactly 0 here, where the formula would give 0.0001 at -80; -20 dB gives 0.1 and +20 gives 10.
  if (decibels <= kMinDecibels) return 0;
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
  if (gain <= 0) return kMinDecibels;
  return std::clamp(20.0f * std::log10(gain), kMinDecibels, kMaxDecibels);
}

}  // namespace engine
