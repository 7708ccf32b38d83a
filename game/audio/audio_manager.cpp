/*
 * Carries the user volumes from the preference store to the mixer and plays music and effects
 * through two audio sources. Awake settles which manager is the run's Instance; Start then sets up
 * the mixer and indexes the profiles by group. Reading or setting a volume goes through that
 * index, so it throws until InitializeMixer has run. Button clicks find the manager through
 * Instance at the moment of the click.
 */
#include "game/audio/audio_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/component_registry.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "game/utilities/general_utilities.h"

namespace Orvel::Audio {

ProfileGroup MixerGroupProfile::profileGroup() const {
  return Orvel::Utilities::GeneralUtilities::StringToEnum<ProfileGroup>(mixerGroup);
}

// Until a volume has been saved, the group plays at maxVolume.
float MixerGroupProfile::Volume() const { return engine::PlayerPrefs::GetFloat(volumeKey(), maxVolume); }

void MixerGroupProfile::SetVolume(float v) const {
  // The clamp needs maxVolume to be zero or more. The clamped value is both stored and applied, so
  // the two agree.
  v = std::clamp(v, 0.0f, maxVolume);
  engine::PlayerPrefs::SetFloat(volumeKey(), v);
  Apply(v);
}

// Half volume gives 0.5 * 80 - 80 = -40 dB. Values above 1 are held at 0 dB and negative ones at
// -80 dB.
float MixerGroupProfile::Decibels(float v) { return v < 0 ? -80.0f : std::min(v, 1.0f) * 80.0f - 80.0f; }

void MixerGroupProfile::Initialize() {
  engine::AudioMixer& mixer = engine::Runtime::Current().GetSystem<engine::AudioSystem>().mixer();
  engine::AudioMixerGroup* group = mixer.FindGroup(mixerGroup);
  // Only a group added here gets its volume exposed; one already in the mixer is expected to
  // expose it under volumeKey.
  if (!group) {
    group = &mixer.AddGroup(mixerGroup);
    mixer.ExposeVolume(*group, volumeKey());
  }
  Apply(Volume());
}

void MixerGroupProfile::Apply(float volume) const {
  engine::Runtime::Current().GetSystem<engine::AudioSystem>().mixer().SetFloat(volumeKey(), Decibels(volume));
}

void AudioManager::Awake() {
  // Comparing with this lets the current Instance pass if Awake runs on it again.
  if (Instance && Instance.get() != this) {
    runtime().Destroy(gameObject());  // the run already has its manager
    return;
  }
  Instance = ref<AudioManager>();
  runtime().DontDestroyOnLoad(gameObject());
}

void AudioManager::InitializeMixer() {
  // The map holds pointers into profiles. Adding or removing profiles later can leave them
  // dangling, so InitializeMixer must run again after such a change; clearing first keeps old
  // entries from counting as duplicates.
  savedProfiles.clear();
  for (MixerGroupProfile& p : profiles) {
    p.Initialize();
    if (!savedProfiles.emplace(p.profileGroup(), &p).second) {
      throw std::runtime_error("Avoid duplication and verify Profile enum");
    }
  }
}

const MixerGroupProfile& AudioManager::Profile(ProfileGroup profile) const {
  auto it = savedProfiles.find(profile);
  if (it == savedProfiles.end()) {
    throw std::out_of_range("no mixer-group profile for " + std::string(engine::EnumName(profile)));
  }
  return *it->second;
}

float AudioManager::GetVolume(ProfileGroup profile) const { return Profile(profile).Volume(); }

void AudioManager::SetVolume(ProfileGroup profile, float value) {
  Profile(profile).SetVolume(value);
}

void AudioManager::PlayBgm(const engine::AudioClipPtr& newClip) {
  if (!bgmAudioSource) return;
  // Asking for the clip already playing doesn't restart it, so callers may repeat the request. A
  // stopped source starts the same clip from Play again.
  if (bgmAudioSource->isPlaying() && bgmAudioSource->clip == newClip) return;  // it goes on
  bgmAudioSource->Stop();
  bgmAudioSource->clip = newClip;
  bgmAudioSource->Play();
}

void AudioManager::StopBgMusic() {
  if (bgmAudioSource) bgmAudioSource->Stop();
}

void AudioManager::PlaySfx(const engine::AudioClipPtr& clip) {
  if (sfxAudioSource && clip) sfxAudioSource->PlayOneShot(clip);
}

void PlaySfxOnBtn::Start() {
  if (auto button = GetComponent<engine::Button>()) {
    // The listener captures a copy of the clip and not this component, so it doesn't depend on the
    // component's lifetime. With no manager at click time the button stays silent.
    engine::AudioClipPtr c = clip;
    button->onClick.AddListener([c] {
      if (auto manager = AudioManager::Instance) manager->PlaySfx(c);
    });
  }
}

void MixerGroupProfile::Describe(engine::StructBuilder<MixerGroupProfile>& b) {
  b.Field("mixerGroup", &MixerGroupProfile::mixerGroup);
  b.Field("maxVolume", &MixerGroupProfile::maxVolume);
}

// savedProfiles is left out because InitializeMixer rebuilds it from profiles.
static engine::Registration<AudioManager> audioManagerReg("AudioManager", [](auto& f) {
  f.Field("profiles", &AudioManager::profiles);
  f.Field("bgmAudioSource", &AudioManager::bgmAudioSource);
  f.Field("sfxAudioSource", &AudioManager::sfxAudioSource);
  f.Field("rockBreakSfx", &AudioManager::rockBreakSfx);
  f.Field("menuBg", &AudioManager::menuBg);
  f.Field("gameplayBg_Jungle", &AudioManager::gameplayBg_Jungle);
  f.Field("gameplayBg", &AudioManager::gameplayBg);
  f.Field("gameOverBg", &AudioManager::gameOverBg);
});
static engine::Registration<PlaySfxOnBtn> btnReg("PlaySfxOnBtn", [](auto& f) { f.Field("clip", &PlaySfxOnBtn::clip); });

}  // namespace Orvel::Audio
