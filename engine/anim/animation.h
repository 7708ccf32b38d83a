#pragma once
// Animation: the simple player. It holds named clips that key properties of
// its object tree (positions, scales, angles, active flags, and whatever the
// screen layer registers: colours, fills) and plays one at a time. Clip
// events call handlers registered by name.
//
//   anim.AddClip(pulse, "levelBarAnimationClip");
//   anim.Play("levelBarAnimationClip");
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"

namespace engine {

class Animation : public AnimationDriver {
 public:
  // Designer fields.
  std::vector<ClipPtr> clips;   // played by their names
  std::string clip;             // the default clip's name; empty: the first clip
  bool playAutomatically = true;  // play the default clip whenever enabled

  // Plays from the start, replacing what plays; false when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  void Stop();  // the pose stays where the clip left it
  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const;
  // Adds or replaces a clip under a name.
  void AddClip(ClipPtr c, const std::string& name);
  ClipPtr GetClip(std::string_view name) const;
  int clipCount() const { return static_cast<int>(named_.size()); }
  float time() const { return playback_.time(); }

  void SetEventHandler(const std::string& name, std::function<void(const AnimationEvent&)> fn) { handlers_.Set(name, std::move(fn)); }
  void SetEventHandler(const std::string& name, std::function<void()> fn) { handlers_.Set(name, std::move(fn)); }
  void RemoveEventHandler(const std::string& name) { handlers_.Remove(name); }

  void Awake() override;
  void OnEnable() override;
  void StepAnimation(float dt) override;

 private:
  struct Named {
    std::string name;
    ClipPtr clip;
  };
  std::vector<Named> named_;
  std::string playingName_;
  bool playing_ = false;
  ClipPlayback playback_;
  AnimationEventHandlers handlers_;
};

}  // namespace engine
