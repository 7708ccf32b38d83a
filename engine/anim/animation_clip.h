#pragma once
// AnimationClip: curves that key properties of an object tree over time, and
// events that call named handlers at set times. Both the state machine
// (Animator) and the simple player (Animation) play clips through
// ClipPlayback.
//
// Content form (a file under content/, or inline where a clip is expected):
//   { "length": 1.2, "loop": false,
//     "tracks": [ { "target": "ArmR", "property": "angle", "keys": [[0, 0], [0.4, 80]] } ],
//     "events": [ { "time": 0.4, "function": "Strike", "int": 2, "float": 0.5, "string": "x" } ] }
// "target" is "" for the animated object itself, a path of child names
// ("Body/ArmR"), or a plain name searched for in the whole tree (a bone of a
// 2D skeleton). "length" defaults to the last key or event.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Component;
class GameObject;
class Runtime;

struct AnimationEvent {
  float time = 0;
  std::string function;  // the handler's name
  float floatParameter = 0;
  int intParameter = 0;
  std::string stringParameter;
};

// What a clip may key. Built in: "position.x|y|z" (local position; a bone's
// offset from its parent), "angle" (local rotation about z, degrees),
// "scale.x|y|z", "active" (on above 0.5). Other layers add theirs (a screen
// element's colour or fill) with Register.
class AnimatedProperties {
 public:
  // A plain function: a clip calls one per track on every frame.
  using Setter = void (*)(GameObject&, float);
  static void Register(std::string name, Setter setter);
  static Setter Find(std::string_view name);  // null when none has the name
};

// A track's last sample, for the next read at the same time (the clip's
// players in step) and of the same angle.
struct TrackSample {
  bool valueKnown = false;
  float time = 0;   // of value
  float value = 0;  // the curve's at time
  int segment = 0;  // its key segment
  bool rotationKnown = false;
  float angle = 0;  // of rotation
  Quaternion rotation;
};

struct ClipTrack {
  std::string target;
  std::string property;
  AnimationCurve curve;
  AnimatedProperties::Setter setter = nullptr;  // resolved when the clip is read
  // Kept by ClipPlayback::Sample; a clip belongs to one runtime, so to one thread.
  mutable TrackSample last;
};

struct AnimationClip {
  std::string name;
  std::string resourcePath;  // set when read from a file; how the clip is saved back
  float length = 0;
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  void AddTrack(std::string target, std::string property, AnimationCurve curve);  // throws FieldError
  void AddEvent(AnimationEvent e);
  // Reads the content form; throws FieldError with the fault.
  static std::shared_ptr<AnimationClip> FromJson(const Json& j);
  Json ToJson() const;
  // A clip file by resource path; throws ContentError naming the file.
  static std::shared_ptr<const AnimationClip> Load(std::string_view resourcePath);
};
using ClipPtr = std::shared_ptr<const AnimationClip>;

// Clip fields: a resource path, or the clip written in place.
template <>
struct FieldCodec<ClipPtr> {
  static const char* Name() { return "clip"; }
  static void Read(ClipPtr& v, const Json& j, LoadContext& ctx);
  static Json Write(const ClipPtr& v, SaveContext&);
};

// Named handlers for clip events. An event whose name has no handler is
// skipped: clips may carry events only some users care about.
class AnimationEventHandlers {
 public:
  void Set(const std::string& name, std::function<void(const AnimationEvent&)> fn) { handlers_[name] = std::move(fn); }
  void Set(const std::string& name, std::function<void()> fn) {
    handlers_[name] = [fn = std::move(fn)](const AnimationEvent&) { fn(); };
  }
  void Remove(const std::string& name) { handlers_.erase(name); }
  bool Has(const std::string& name) const { return handlers_.count(name) > 0; }
  // Runs the handlers; an exception is reported against owner and the rest still run.
  void Dispatch(Component& owner, const std::vector<AnimationEvent>& events) const;

 private:
  std::map<std::string, std::function<void(const AnimationEvent&)>, std::less<>> handlers_;
};

// One clip being played on an object tree.
class ClipPlayback {
 public:
  void Start(ClipPtr clip, float time = 0);
  void Clear() { *this = {}; }
  // Moves the clip on by dt seconds, poses the tree and appends the events
  // passed to fired (the caller runs them once the pose is set). Returns true
  // when a clip that does not loop has just reached its end.
  bool Advance(float dt, GameObject& root, std::vector<AnimationEvent>& fired);
  void Sample(GameObject& root);

  const ClipPtr& clip() const { return clip_; }
  float time() const { return time_; }
  float normalizedTime() const;  // counts loops: 2.5 is halfway through the third pass
  bool atEnd() const { return atEnd_; }

 private:
  // What one track drives, found once per clip and root.
  struct BoundTrack {
    Ref<GameObject> target;  // empty: no such object under the root
    const ClipTrack* track = nullptr;
    int segment = 0;         // the curve's key segment at the last sample
    bool angle = false;      // the track keys the built-in angle
  };
  void Collect(float from, float to, bool includeTo, std::vector<AnimationEvent>& fired) const;
  void Bind(GameObject& root);
  // Drops the targets freed since the last look (once per freeing, not per read).
  void ForgetFreedTargets(const Runtime& rt);

  ClipPtr clip_;
  float time_ = 0;       // within the clip
  int loopsDone_ = 0;
  bool atEnd_ = false;
  Ref<GameObject> boundRoot_;
  std::vector<BoundTrack> bound_;  // per track of the clip, once bound
  uint64_t checkedFrees_ = 0;      // the runtime's frees() when the targets were last looked at
};

}  // namespace engine
