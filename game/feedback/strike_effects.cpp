/*
 * Shows blows as sparks, an expanding ring and a white flash on the struck body. Event handlers
 * set up in Awake call Burst and Flash, which fill fixed pools; Update ages what is showing and
 * Draw renders it. A pool entry is free once its age reaches its life, so nothing is removed
 * explicitly. Flash overwrites the shapes' own colours, so the saved ones must be put back before
 * another flash begins.
 */
#include "game/feedback/strike_effects.h"

#include <cmath>
#include <vector>

#include "engine/component_registry.h"
#include "engine/event_channel.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_events.h"
#include "game/player/player.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

static engine::Registration<StrikeEffects> strikeEffectsReg("StrikeEffects", [](auto& f) {
  f.Field("sparkColor", &StrikeEffects::sparkColor);
  f.Field("hurtColor", &StrikeEffects::hurtColor);
  f.Field("sparksPerKill", &StrikeEffects::sparksPerKill);
  f.Field("flashSeconds", &StrikeEffects::flashSeconds);
  f.Field("hitStopSeconds", &StrikeEffects::hitStopSeconds);
  engine::DrawOrderFields(f);
});

void StrikeEffects::Awake() {
  engine::Runtime& rt = runtime();
  engine::EventChannel<EnemyDied>::Of(rt).Subscribe(
      *this,
      [this](const EnemyDied& e) {
        Vector3 from = Vector3::zero();
        // Without a manager or player the direction stays zero, and Burst then scatters the sparks
        // all round.
        if (auto gm = GameManager::Instance; gm && gm->player) from = e.at - gm->player->transform().position();
        Burst(e.at, from, sparkColor, sparksPerKill);
        Flash(e.enemy.gameObject());
        if (hitStopSeconds > 0) engine::Time::Hold(hitStopSeconds);
      },
      ListenOrder::Feedback);
  engine::EventChannel<HeroHit>::Of(rt).Subscribe(
      *this,
      [this](const HeroHit& e) {
        auto gm = GameManager::Instance;
        if (!gm || !gm->player) return;
        engine::GameObject& hero = gm->player->gameObject();
        // The burst starts one unit above the hero's position, with half a kill's sparks: 8 for
        // the default 16.
        Burst(hero.transform().position() + Vector3{0, 1, 0}, e.direction, hurtColor, sparksPerKill / 2);
        Flash(hero);
      },
      ListenOrder::Feedback);
}

float StrikeEffects::Next() {
  // The unsigned arithmetic wraps by design. Dropping the low 8 bits leaves 24, and dividing by
  // 2^24 keeps the result below 1 and exact in a float.
  seed_ = seed_ * 1664525u + 1013904223u;
  return (seed_ >> 8) / 16777216.0f;
}

void StrikeEffects::Burst(Vector3 at, Vector3 direction, Color color, int count) {
  Vector2 aim = direction.xy();
  // A direction with almost no length in the xy plane has no usable angle, so it is treated as
  // unaimed.
  bool aimed = aim.sqrMagnitude() > 1e-6f;
  float base = aimed ? std::atan2(aim.y, aim.x) : 0;
  int made = 0;
  for (Spark& s : sparks_) {
    if (made == count) break;
    // Live sparks are never overwritten: when the pool runs short, the burst has fewer sparks than
    // asked. Untouched entries have age and life both 0 and so count as free.
    if (s.age < s.life) continue;
    // Two in three fly on with the blow, the rest scatter all round.
    float spread = aimed && made % 3 ? 1.1f : engine::kPi;
    // Next() * 2 - 1 runs from -1 up to 1, so an aimed spark leaves within 1.1 radians either side
    // of the blow, and a scattered one anywhere on the circle.
    float angle = base + (Next() * 2 - 1) * spread;
    float speed = 6 + Next() * 10;
    // Values in braces are evaluated left to right, which fixes the order of the Next calls. A
    // spark lives 0.25 to 0.5 s, and every fourth one, from the first, is white.
    s = {at.xy(), Vector2(std::cos(angle), std::sin(angle)) * speed, 0, 0.25f + Next() * 0.25f, 0.09f + Next() * 0.1f,
         made % 4 == 0 ? Color::white() : color};
    ++made;
    anyLive_ = true;
  }
  // A burst takes one free ring; with all of them busy it goes without.
  for (Ring& r : rings_) {
    if (r.age < r.life) continue;
    r = {at.xy(), 0, 0.28f, color};
    anyLive_ = true;
    break;
  }
}

void StrikeEffects::Flash(engine::GameObject& body) {
  // The previous flash must be undone first: striking the same body again would otherwise save
  // white as its original colour.
  EndFlash();
  shapes_.clear();
  body.GetComponentsInChildren(shapes_);
  for (auto& s : shapes_) {
    // Shapes beyond the pool's size keep their colours, since there is no room to save them for
    // restoring.
    if (flashedCount_ == flashed_.size()) break;
    flashed_[flashedCount_++] = {s, s->color, s->outlineColor};
    s->color = Color::white();
    s->outlineColor = Color{1, 1, 1, 1};
  }
  shapes_.clear();
  flashLeft_ = flashSeconds;
}

void StrikeEffects::EndFlash() {
  for (size_t i = 0; i < flashedCount_; ++i) {
    // A shape may be gone before its flash ends, so the reference is tested before colours are
    // written back.
    if (auto& f = flashed_[i]; f.shape) {
      f.shape->color = f.color;
      f.shape->outlineColor = f.outline;
    }
    flashed_[i] = {};
  }
  flashedCount_ = 0;
  flashLeft_ = 0;
}

void StrikeEffects::Update() {
  float dt = engine::Time::unscaledDeltaTime();
  if (anyLive_) {
    // The flag is rebuilt from whatever is still alive after this step, so once the last spark and
    // ring expire the loops are skipped until the next burst.
    anyLive_ = false;
    for (Spark& s : sparks_) {
      if (s.age >= s.life) continue;
      s.age += dt;
      s.position += s.velocity * dt;
      // Drag, then gravity: a 0.02 s frame keeps 0.9 of the velocity and adds 0.24 downward. The
      // floor at zero stops a frame longer than 0.2 s from reversing the spark.
      s.velocity = s.velocity * std::max(0.0f, 1 - 5 * dt) + Vector2(0, -12 * dt);
      anyLive_ |= s.age < s.life;
    }
    for (Ring& r : rings_) {
      if (r.age < r.life) r.age += dt;
      anyLive_ |= r.age < r.life;
    }
  }
  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    if (flashLeft_ <= 0) EndFlash();
  }
}

void StrikeEffects::Draw(engine::Renderer& r) {
  for (const Ring& ring : rings_) {
    if (ring.age >= ring.life) continue;
    // Over its life the ring grows from radius 0.3 to 1.7 while its opacity falls from 1 to 0.
    float t = ring.age / ring.life;
    r.DrawCircle(ring.center, 0.3f + t * 1.4f, {ring.color.r, ring.color.g, ring.color.b, 1 - t}, 0.12f * (1 - t) + 0.02f);
  }
  for (const Spark& s : sparks_) {
    if (s.age >= s.life) continue;
    float fade = 1 - s.age / s.life;
    Color c{s.color.r, s.color.g, s.color.b, fade};
    // A streak along the motion: long while fast, a dot once slowed.
    r.DrawLine(s.position - s.velocity * 0.03f, s.position, c, s.size * (0.5f + 0.5f * fade));
  }
}

int StrikeEffects::liveSparks() const {
  int n = 0;
  for (const Spark& s : sparks_) n += s.age < s.life;
  return n;
}
