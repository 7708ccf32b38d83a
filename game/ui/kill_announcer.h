#pragma once
// Multi-kill announcements: from the second kill of a normal level on, each
// kill shows one announcement (a graphic and its voice line) for at least a
// minimum time of real time, drawn without repeats until all have been used.
// Also the self-removing toast and the safe-area fitter.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class Animation;
class AudioSource;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Orvel::Utilities {

struct Announcer {
  engine::AudioClipPtr sfx;
  engine::Ref<engine::GameObject> gfx;
  engine::Ref<engine::GameObject> gfxBase;
  void Show();
  void Hide();
  static void Describe(engine::StructBuilder<Announcer>& b);
};

class KillAnnouncer : public engine::Component {
 public:
  float duration = 2;
  engine::Ref<engine::Animation> showAnimation;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<Announcer> allAnnouncers;
  bool randomize = false;
  std::vector<Announcer> announcersList;  // the bag of this cycle
  const Announcer* activeAnnouncer = nullptr;
  float elapsedTime = 0;
  float minDuration = 2;

  void Awake() override { minDuration = duration; }
  void Update() override;
  void Announce();

 private:
  Announcer active_;
  bool showing_ = false;
};

class Toast : public engine::Component {
 public:
  engine::Ref<engine::Text> message;
  void Awake() override;  // the toast's own clip calls SelfDestruct when it has played out
  void SelfDestruct();
};

}  // namespace Orvel::Utilities

// Fits a screen rectangle to the device's safe area, once, when created.
class SafeAreaScript : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Vector2 minAnchor, maxAnchor;
  void Awake() override;
};
