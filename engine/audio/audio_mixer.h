#pragma once
// AudioMixer: a tree of groups under "Master". Each group has an attenuation
// in decibels; a source routed to a group plays at its own volume times the
// gain of that group and of every group above it. A group's attenuation is
// set through a named exposed parameter (e.g. "BgmVolume"). -80 dB and below
// is silence; the range is -80 to +20 dB.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
      : mixer_(mixer), name_(std::move(name)), parent_(parent) {}
  const std::string& name() const { return name_; }
  AudioMixer& mixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  float attenuation() const { return decibels_; }
  // The linear gain of this group and all above it.
  float gain() const;

 private:
  friend class AudioMixer;
  AudioMixer& mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float decibels_ = 0;
};

class AudioMixer {
 public:
  static constexpr float kMinDecibels = -80, kMaxDecibels = 20;

  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  AudioMixerGroup& master() { return *groups_.front(); }
  // Throws std::invalid_argument for a taken name or an unknown parent.
  AudioMixerGroup& AddGroup(std::string name, std::string_view parent = "Master");
  AudioMixerGroup* FindGroup(std::string_view name) const;

  // Makes a group's attenuation settable under a parameter name.
  void ExposeVolume(AudioMixerGroup& group, std::string parameter);
  // False when no parameter has that name; the value is clamped to the range.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;

  static float DecibelsToGain(float decibels);
  static float GainToDecibels(float gain);

 private:
  struct Exposed {
    std::string parameter;
    AudioMixerGroup* group;
  };
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
};

}  // namespace engine
