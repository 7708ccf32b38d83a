#pragma once
// The settings panel: sound, music and vibration toggles and a close button.
// It holds no state of its own: the audio manager stores the volumes and the
// stored settings hold the vibration flag.
#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class Settings : public engine::Component {
 public:
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> musicToggle;
  engine::Ref<engine::Toggle> vibrationToggle;
  engine::AudioClipPtr clickSfx;
  engine::Ref<engine::Button> closeBtn;

  void Awake() override;
  void OnEnable() override { UpdateSettingsUI(); }
  void UpdateSettingsUI();
  void OnClickSoundBtn(bool isOn);
  void OnClickMusicBtn(bool isOn);
  void OnClickVibrationBtn(bool isOn);
  void OnClickCloseSettingsBtn();
  void PlayClickSfx();
};
