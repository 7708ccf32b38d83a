/*
 * Records shots, hits on the hero and the level's outcome as trace events. One call subscribes a
 * handler to each channel; the handlers capture nothing and take what they write from the event
 * itself. Each tests whether tracing is on when the event arrives, so tracing need not be on at
 * the time of subscribing.
 */
#include "game/feedback/level_trace.h"

#include "engine/event_channel.h"
#include "engine/game_object.h"
#include "engine/trace.h"
#include "game/environment/wall.h"
#include "game/level/level_events.h"
#include "game/player/web_shot.h"

void TraceLevelEvents(engine::Runtime& rt) {
  using engine::Trace;
  engine::EventChannel<ShotFired>::Of(rt).Subscribe(
      [](const ShotFired& e) {
        // Leaving here spares the lookups and field building below when nobody is tracing.
        if (!Trace::On()) return;
        const WebShot& shot = e.shot;
        static const std::string kNoWall;
        // The record has the same five fields for every shot: without a wall the name falls back
        // to the shared string, and without a catch "hooked" is written as null. The caught object
        // is dereferenced only after hooked() says there is one.
        Trace::Emit("web_shot", {{"wall", shot.wall ? shot.wall->gameObject().name : kNoWall},
                                 {"x", shot.wallPoint.x},
                                 {"y", shot.wallPoint.y},
                                 shot.hooked() ? engine::TraceField("hooked", shot.caught->gameObject().name)
                                               : engine::TraceField("hooked", nullptr),
                                 {"rock", shot.rockHit}});
      },
      ListenOrder::Record);
  engine::EventChannel<HeroHit>::Of(rt).Subscribe(
      [](const HeroHit& e) {
        if (Trace::On()) Trace::Emit("player_hit", {{"health", e.health}});
      },
      ListenOrder::Record);
  engine::EventChannel<LevelEnded>::Of(rt).Subscribe(
      [](const LevelEnded& e) {
        // The outcome is told by the event's name alone, so this record carries no fields.
        if (Trace::On()) Trace::Emit(e.won ? "level_complete" : "level_failed");
      },
      ListenOrder::Record);
}
