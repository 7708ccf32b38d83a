/*
 * Plays one named clip at a time on its object tree. Awake files the designer's clips in a name
 * table, Play looks one up and hands it to the playback, and StepAnimation moves it on, poses the
 * tree and then runs the events passed. The playback holds its own pointer, so replacing a table
 * entry leaves a running clip as it was until the next Play.
 */
#include "engine/anim/animation.h"

#include "engine/component_registry.h"
#include "engine/field_codec.h"

namespace engine {

static Registration<Animation> animationReg("Animation", [](auto& f) {
  f.Field("clips", &Animation::clips);
  f.Field("clip", &Animation::clip);
  f.Field("playAutomatically", &Animation::playAutomatically);
  f.Field("unscaledTime", static_cast<bool Animation::*>(&Animation::unscaledTime));
});

void Animation::Awake() {
  AnimationDriver::Awake();
  for (const ClipPtr& c : clips) {
    if (c) AddClip(c, c->name);
  }
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::AddClip(ClipPtr c, const std::string& name) {
  for (Named& n : named_) {
    if (n.name == name) {
      n.clip = std::move(c);
      return;
    }
  }
  named_.push_back({name, std::move(c)});
}

ClipPtr Animation::GetClip(std::string_view name) const {
  for (const Named& n : named_) {
    if (n.name == name) return n.clip;
  }
  return nullptr;
}

bool Animation::Play() {
  if (!clip.empty()) return Play(clip);
  return !named_.empty() && Play(named_.front().name);
}

bool Animation::Play(std::string_view name) {
  ClipPtr c = GetClip(name);
  if (!c) return false;
  playingName_ = std::string(name);
  playback_.Start(std::move(c));
  playing_ = true;
  return true;
}

void Animation::Stop() {
  playing_ = false;
  playback_.Clear();
}

bool Animation::IsPlaying(std::string_view name) const { return playing_ && playingName_ == name; }

void Animation::StepAnimation(float dt) {
  if (!playing_) return;
  std::vector<AnimationEvent> fired;
  // playing_ drops before the events run, so a handler of the clip's last event can call Play and
  // the new clip keeps playing.
  if (playback_.Advance(dt, gameObject(), fired)) playing_ = false;
  handlers_.Dispatch(*this, fired);
}

}  // namespace engine
