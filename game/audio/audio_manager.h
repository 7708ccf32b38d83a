#pragma once
// The game's music and sound effects, and the two user volumes. Each volume
// belongs to a mixer-group profile that stores it in the preference store and
// turns it into the group's attenuation in decibels. The manager lives for
// the whole run; a second copy removes itself.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace Orvel::Audio {

enum class ProfileGroup { Bgm = 0, Sfx = 1 };

// One mixer group's user volume. The group's name decides the rest: the
// preference key and exposed parameter are the name followed by "Volume", and
// the profile group is the enumeration value of that name.
class MixerGroupProfile {
 public:
  std::string mixerGroup;  // designer: a group of the main mixer, "Bgm" or "Sfx"
  float maxVolume = 1;     // designer

  static void Describe(engine::StructBuilder<MixerGroupProfile>& b);

  std::string volumeKey() const { return mixerGroup + "Volume"; }
  ProfileGroup profileGroup() const;  // throws for a group of no profile name
  float MaxVolume() const { return maxVolume; }
  float Volume() const;
  void SetVolume(float v) const;  // the volume lives in the preference store
  // Makes sure the mixer has the group and its exposed volume, then applies the stored volume.
  void Initialize();
  // The attenuation for a volume: linear in decibels, 1 is 0 dB, 0 is -80 dB.
  static float Decibels(float volume);

 private:
  void Apply(float volume) const;
};

class AudioManager : public engine::Component {
 public:
  static inline engine::RuntimeInstance<AudioManager> Instance;

  std::vector<MixerGroupProfile> profiles;
  std::map<ProfileGroup, MixerGroupProfile*> savedProfiles;
  engine::Ref<engine::AudioSource> bgmAudioSource;
  engine::Ref<engine::AudioSource> sfxAudioSource;
  engine::AudioClipPtr rockBreakSfx;
  engine::AudioClipPtr menuBg;
  engine::AudioClipPtr gameplayBg_Jungle;
  engine::AudioClipPtr gameplayBg;
  engine::AudioClipPtr gameOverBg;

  void Awake() override;
  void Start() override { InitializeMixer(); }
  void InitializeMixer();

  float GetVolume(ProfileGroup profile) const;
  void SetVolume(ProfileGroup profile, float value);
  float BgmVolume() const { return GetVolume(ProfileGroup::Bgm); }
  void SetBgmVolume(float v) { SetVolume(ProfileGroup::Bgm, v); }
  float SfxVolume() const { return GetVolume(ProfileGroup::Sfx); }
  void SetSfxVolume(float v) { SetVolume(ProfileGroup::Sfx, v); }
  bool IsBgmMute() const { return BgmVolume() == 0; }
  bool IsSfxMute() const { return SfxVolume() == 0; }

  void PlayBgm(const engine::AudioClipPtr& newClip);
  void StopBgMusic();
  void PlaySfx(const engine::AudioClipPtr& clip);
  void PlayRockBreakSfx() { PlaySfx(rockBreakSfx); }

 private:
  const MixerGroupProfile& Profile(ProfileGroup profile) const;
};

// Gives a button a click sound.
class PlaySfxOnBtn : public engine::Component {
 public:
  engine::AudioClipPtr clip;
  void Start() override;
};

}  // namespace Orvel::Audio

template <>
struct engine::EnumNames<Orvel::Audio::ProfileGroup> {
  static constexpr std::array names{"Bgm", "Sfx"};
};
