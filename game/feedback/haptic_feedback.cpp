/*
 * Turns level events into phone vibration. Listen subscribes one handler for each event, and these
 * go through Vibrate like direct callers, so the player's setting is tested in one place.
 */
#include "game/feedback/haptic_feedback.h"

#include "engine/event_channel.h"
#include "game/data/game_data.h"
#include "game/level/level_events.h"

namespace HapticFeedback {

// The setting is read on every call, so switching vibration off takes effect without subscribing
// again.
void Vibrate(engine::Runtime& rt, services::HapticType type) {
  if (GameData::IsVibrationOn()) services::Haptics::Of(rt).Play(type);
}

void Listen(engine::Runtime& rt) {
  using services::HapticType;
  // The handlers keep this pointer after Listen returns, so the runtime has to outlive their
  // subscriptions.
  engine::Runtime* r = &rt;
  engine::EventChannel<ShotFired>::Of(rt).Subscribe(
      [r](const ShotFired&) { Vibrate(*r, HapticType::SoftImpact); }, ListenOrder::Feedback);
  engine::EventChannel<HeroHit>::Of(rt).Subscribe(
      [r](const HeroHit&) { Vibrate(*r, HapticType::SoftImpact); }, ListenOrder::Feedback);
  engine::EventChannel<EnemyDied>::Of(rt).Subscribe(
      [r](const EnemyDied&) { Vibrate(*r, HapticType::MediumImpact); }, ListenOrder::Feedback);
}

}  // namespace HapticFeedback
