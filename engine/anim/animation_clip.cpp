/*
 * Reads clips from JSON, checks them and plays them on an object tree. AddTrack ties each track to
 * a setter from the property table, so playback needs no lookup by name. ClipPlayback::Advance
 * moves the time, collects the events passed and calls Sample, which binds tracks to objects when
 * needed and writes each bound track's value. The caller dispatches the events afterwards. Sampled
 * values are cached on the clip's tracks and shared by its players, while bindings and segment
 * hints belong to one playback.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/field_codec.h"
#include "engine/runtime.h"

namespace engine {

// ---- properties -------------------------------------------------------------

namespace {
// One axis of a local vector of the transform: position or scale.
template <const Vector3& (Transform::*Get)() const, void (Transform::*Set)(Vector3), float Vector3::*Axis>
void SetAxis(GameObject& g, float v) {
  Transform& t = g.transform();
  // The whole vector is read and written back with one axis changed, so separate x, y and z tracks
  // can drive the same object without undoing each other.
  Vector3 p = (t.*Get)();
  p.*Axis = v;
  (t.*Set)(p);
}

// A named function because Bind compares a track's setter with its address to choose the cached
// rotation path in Sample.
void SetAngle(GameObject& g, float v) { g.transform().SetLocalRotation(Quaternion::EulerZ(v)); }

std::map<std::string, AnimatedProperties::Setter, std::less<>>& PropertyTable() {
  // A function-local static is built on first use, so Register works even from another file's
  // static initialiser.
  static std::map<std::string, AnimatedProperties::Setter, std::less<>> table = [] {
    std::map<std::string, AnimatedProperties::Setter, std::less<>> t;
    t["position.x"] = &SetAxis<&Transform::localPosition, &Transform::SetLocalPosition, &Vector3::x>;
    t["position.y"] = &SetAxis<&Transform::localPosition, &Transform::SetLocalPosition, &Vector3::y>;
    t["position.z"] = &SetAxis<&Transform::localPosition, &Transform::SetLocalPosition, &Vector3::z>;
    t["scale.x"] = &SetAxis<&Transform::localScale, &Transform::SetLocalScale, &Vector3::x>;
    t["scale.y"] = &SetAxis<&Transform::localScale, &Transform::SetLocalScale, &Vector3::y>;
    t["scale.z"] = &SetAxis<&Transform::localScale, &Transform::SetLocalScale, &Vector3::z>;
    t["angle"] = &SetAngle;
    t["active"] = [](GameObject& g, float v) {
      // SetActive is called only when the flag flips, not on every sample: a track that holds 1 on
      // an active object does nothing.
      if (g.activeSelf() != (v > 0.5f)) g.SetActive(v > 0.5f);
    };
    return t;
  }();
  return table;
}
}  // namespace

// Registering a name again replaces its setter for tracks added later; existing tracks keep the
// one they resolved.
void AnimatedProperties::Register(std::string name, Setter setter) { PropertyTable()[std::move(name)] = setter; }

AnimatedProperties::Setter AnimatedProperties::Find(std::string_view name) {
  auto& t = PropertyTable();
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second;
}

// ---- clips ------------------------------------------------------------------

void AnimationClip::AddTrack(std::string target, std::string property, AnimationCurve curve) {
  AnimatedProperties::Setter setter = AnimatedProperties::Find(property);
  if (!setter) throw FieldError("no animatable property '" + property + "'");
  // The length only grows here and in AddEvent: keys ending at 0.4 and an event at 1.2 give 1.2,
  // in either order.
  length = std::max(length, curve.endTime());
  tracks.push_back({std::move(target), std::move(property), std::move(curve), setter, {}});
}

void AnimationClip::AddEvent(AnimationEvent e) {
  length = std::max(length, e.time);
  // upper_bound places an event after those of equal time, so events at the same moment fire in
  // the order they were added.
  auto it = std::upper_bound(events.begin(), events.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(it, std::move(e));
}

namespace {
template <class T>
T Get(const Json& j, const char* key, T fallback, const char* what) {
  // Only a missing key gives the fallback; a value that cannot be converted throws, with the key
  // named.
  if (!j.contains(key)) return fallback;
  try {
    return j.at(key).get<T>();
  } catch (const Json::exception&) {
    throw FieldError(std::string("'") + key + "' must be " + what);
  }
}

// Refusing unknown keys makes a misspelt "evnts" a load error instead of a clip that silently has
// no events.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) throw FieldError(where + "unknown key '" + it.key() + "'");
  }
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j) {
  if (!j.is_object()) throw FieldError("expected a clip object");
  CheckKeys(j, {"name", "length", "loop", "tracks", "events"}, "");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = Get<std::string>(j, "name", "", "a text");
  clip->loop = Get<bool>(j, "loop", false, "true or false");
  if (j.contains("tracks")) {
    const Json& tracks = j["tracks"];
    if (!tracks.is_array()) throw FieldError("'tracks' must be a list");
    for (size_t i = 0; i < tracks.size(); ++i) {
      std::string where = "track " + std::to_string(i) + ": ";
      const Json& t = tracks[i];
      if (!t.is_object()) throw FieldError(where + "expected an object");
      CheckKeys(t, {"target", "property", "keys"}, where);
      try {
        if (!t.contains("property")) throw FieldError("needs a 'property'");
        // Both arms are references: a copy of a deeply nested value would recurse.
        static const Json kNoKeys = Json::array();
        const Json& keys = t.contains("keys") ? t["keys"] : kNoKeys;
        clip->AddTrack(Get<std::string>(t, "target", "", "a text"), Get<std::string>(t, "property", "", "a text"),
                       AnimationCurve::FromJson(keys));
      } catch (const FieldError& e) {
        // Each level puts its place in front, so a bad key reads like "track 0: key 1: times must
        // not decrease".
        throw FieldError(where + e.what());
      }
    }
  }
  if (j.contains("events")) {
    const Json& events = j["events"];
    if (!events.is_array()) throw FieldError("'events' must be a list");
    for (size_t i = 0; i < events.size(); ++i) {
      std::string where = "event " + std::to_string(i) + ": ";
      const Json& e = events[i];
      if (!e.is_object()) throw FieldError(where + "expected an object");
      CheckKeys(e, {"time", "function", "int", "float", "string"}, where);
      try {
        AnimationEvent ev;
        ev.time = Get<float>(e, "time", 0, "a number");
        ev.function = Get<std::string>(e, "function", "", "a text");
        ev.intParameter = Get<int>(e, "int", 0, "a whole number");
        ev.floatParameter = Get<float>(e, "float", 0, "a number");
        ev.stringParameter = Get<std::string>(e, "string", "", "a text");
        if (ev.function.empty()) throw FieldError("needs a 'function'");
        if (ev.time < 0) throw FieldError("time must not be negative");
        clip->AddEvent(std::move(ev));
      } catch (const FieldError& err) {
        throw FieldError(where + err.what());
      }
    }
  }
  // Read last, since adding tracks and events raises the length. A given length may cut keys off
  // but not events: with keys up to 2 and a length of 1.2 the clip ends at 1.2, while an event at
  // 1.5 is refused.
  if (j.contains("length")) {
    float len = Get<float>(j, "length", 0, "a number");
    if (len < 0) throw FieldError("'length' must not be negative");
    for (auto& e : clip->events) {
      if (e.time > len) throw FieldError("event '" + e.function + "' lies after the clip's length");
    }
    clip->length = len;
  }
  return clip;
}

Json AnimationClip::ToJson() const {
  Json out = {{"length", length}, {"loop", loop}};
  if (!name.empty()) out["name"] = name;
  Json t = Json::array();
  for (auto& tr : tracks) t.push_back({{"target", tr.target}, {"property", tr.property}, {"keys", tr.curve.ToJson()}});
  Json e = Json::array();
  for (auto& ev : events) {
    e.push_back({{"time", ev.time}, {"function", ev.function}, {"int", ev.intParameter}, {"float", ev.floatParameter},
                 {"string", ev.stringParameter}});
  }
  out["tracks"] = t;
  out["events"] = e;
  return out;
}

ClipPtr AnimationClip::Load(std::string_view resourcePath) {
  // One clip per file: players of it in step (enemies idling together) share its samples.
  Resources& resources = Runtime::Current().resources();
  return resources.Made<AnimationClip>(resourcePath, [&] {
    ResourcePtr res = resources.Get(resourcePath);
    try {
      auto clip = FromJson(res->data);
      clip->resourcePath = std::string(resourcePath);
      // "enemies/idle" gives "idle". Without a slash rfind returns npos, and adding 1 wraps to 0,
      // so the whole path becomes the name.
      if (clip->name.empty()) clip->name = clip->resourcePath.substr(clip->resourcePath.rfind('/') + 1);
      return clip;
    } catch (const FieldError& e) {
      throw ContentError(res->file.filename().string() + ": " + e.what());
    }
  });
}

void FieldCodec<ClipPtr>::Read(ClipPtr& v, const Json& j, LoadContext&) {
  // Cleared first, so null or a failed read leaves the field empty and not holding the former
  // clip.
  v.reset();
  if (j.is_null()) return;
  if (j.is_string()) {
    try {
      v = AnimationClip::Load(j.get<std::string>());
    } catch (const ContentError& e) {
      throw FieldError("clip '" + j.get<std::string>() + "': " + e.what());
    }
    return;
  }
  v = AnimationClip::FromJson(j);
}

Json FieldCodec<ClipPtr>::Write(const ClipPtr& v, SaveContext&) {
  if (!v) return nullptr;
  // A clip that came from a file is saved as its path; only one written in place is saved whole.
  if (!v->resourcePath.empty()) return v->resourcePath;
  return v->ToJson();
}

// ---- event handlers -----------------------------------------------------------

void AnimationEventHandlers::Dispatch(Component& owner, const std::vector<AnimationEvent>& events) const {
  for (const AnimationEvent& e : events) {
    auto it = handlers_.find(e.function);
    if (it == handlers_.end()) continue;
    auto fn = it->second;  // a handler may replace itself
    try {
      fn(e);
    } catch (const std::exception& ex) {
      Runtime& rt = owner.runtime();
      rt.ReportError(std::string(owner.typeName()) + " event '" + e.function + "' on '" + owner.gameObject().name + "'",
                     ex.what());
      // With rethrowErrors set, the first failing handler also ends the dispatch, and the
      // remaining events are not run.
      if (rt.options().rethrowErrors) throw;
    }
  }
}

// ---- playback -----------------------------------------------------------------

void ClipPlayback::Start(ClipPtr clip, float time) {
  clip_ = std::move(clip);
  time_ = time;
  loopsDone_ = 0;
  atEnd_ = false;
  // The bindings point into the old clip's tracks. Sample compares only the root and the track
  // count, so without this a new clip with as many tracks would keep driving the old ones.
  bound_.clear();
  boundRoot_.reset();
}

float ClipPlayback::normalizedTime() const {
  // A clip of no length has nothing to divide by: it reads 0 until its first Advance ends it, then
  // 1.
  if (!clip_ || clip_->length <= 0) return atEnd_ ? 1.0f : 0.0f;
  return loopsDone_ + time_ / clip_->length;
}

void ClipPlayback::Collect(float from, float to, bool includeTo, std::vector<AnimationEvent>& fired) const {
  for (const AnimationEvent& e : clip_->events) {
    if (e.time >= from && (e.time < to || (includeTo && e.time <= to))) fired.push_back(e);
  }
}

bool ClipPlayback::Advance(float dt, GameObject& root, std::vector<AnimationEvent>& fired) {
  if (!clip_) return false;
  // A finished clip goes on posing the tree on each call, but its end is reported only once.
  if (atEnd_) {
    Sample(root);
    return false;
  }
  // Events are collected over [from, to): each passes once per loop, events at
  // the start fire on the first step, and one at the very end of a clip that
  // does not loop fires as the clip reaches it.
  const float length = clip_->length;
  float from = time_;
  // A negative step counts as zero, so time never runs backwards.
  float to = time_ + std::max(dt, 0.0f);
  bool reachedEnd = false;
  if (clip_->loop && length > 0) {
    // With length 1, time 0.9 and a step of 2.3, to is 3.2: the passes collect [0.9, 1), [0, 1)
    // and [0, 1), loopsDone_ rises by 3, and [0, 0.2) is left for the call below.
    for (int pass = 0; to >= length && pass < 64; ++pass) {  // a long step may pass several loops
      Collect(from, length, false, fired);
      to -= length;
      from = 0;
      ++loopsDone_;
    }
    // Past 64 loops in one step the rest is folded into a single pass; the loops skipped this way
    // add neither events nor counts.
    if (to >= length) to = std::fmod(to, length);
    Collect(from, to, false, fired);
    time_ = to;
  } else if (to >= length) {
    // A clip of length 0 also comes here, looping or not, and ends on its first step with its
    // events at time 0 collected.
    Collect(from, length, true, fired);
    time_ = length;
    atEnd_ = true;
    reachedEnd = true;
  } else {
    Collect(from, to, false, fired);
    time_ = to;
  }
  Sample(root);
  return reachedEnd;
}

void ClipPlayback::Bind(GameObject& root) {
  boundRoot_ = root.ref();
  bound_.assign(clip_->tracks.size(), BoundTrack{});
  for (size_t i = 0; i < clip_->tracks.size(); ++i) {
    const ClipTrack& track = clip_->tracks[i];
    Transform* t = nullptr;
    if (track.target.empty()) {
      t = &root.transform();
    } else {
      t = root.transform().Find(track.target);
      // Only a plain name is searched for in the whole tree; a path that does not match leaves the
      // track unbound, and Sample skips it.
      if (!t && track.target.find('/') == std::string::npos) t = root.transform().FindDeep(track.target);
    }
    BoundTrack& b = bound_[i];
    if (t) b.target = t->gameObject().ref();
    b.track = &track;
    b.angle = track.setter == &SetAngle;
  }
  checkedFrees_ = root.runtime().frees();
}

void ClipPlayback::ForgetFreedTargets(const Runtime& rt) {
  for (BoundTrack& b : bound_) {
    // A raw pointer is still there but the reference no longer holds: the object was freed.
    // Resetting makes raw() null, which is what Sample tests.
    if (b.target.raw() && !b.target) b.target.reset();
  }
  checkedFrees_ = rt.frees();
}

void ClipPlayback::Sample(GameObject& root) {
  if (!clip_) return;
  if (boundRoot_.get() != &root || bound_.size() != clip_->tracks.size()) Bind(root);
  // The targets are looked at only when objects have been freed since the
  // last look: until then each one found alive still is.
  const Runtime& rt = root.runtime();
  if (rt.frees() != checkedFrees_) ForgetFreedTargets(rt);
  const AnimationClip* clip = clip_.get();
  const float time = time_;
  BoundTrack* const first = bound_.data();
  const size_t count = bound_.size();
  for (BoundTrack* b = first; b != first + count; ++b) {
    GameObject* go = b->target.raw();
    if (!go) continue;
    const ClipTrack& track = *b->track;
    TrackSample& last = track.last;
    float v;
    // The bits are compared, so only exactly the same time reuses a value. The segment is copied
    // along with it, so this player's next search starts from the right place.
    if (track.curve.constant()) {
      v = track.curve.Evaluate(time, b->segment);
    } else if (last.valueKnown && std::memcmp(&time, &last.time, sizeof time) == 0) {
      v = last.value;  // another player of the clip read it at this time
      b->segment = last.segment;
    } else {
      v = track.curve.Evaluate(time, b->segment);
      last.valueKnown = true;
      last.time = time;
      last.value = v;
      last.segment = b->segment;
    }
    if (b->angle) {
      // The same angle as last time makes the same rotation: keep it instead
      // of working it out again (most angles of a pose hold still).
      if (!last.rotationKnown || std::memcmp(&v, &last.angle, sizeof v) != 0) {
        // The rotation is kept on the track, so players of the same clip that reach the same angle
        // share it too.
        last.angle = v;
        last.rotation = Quaternion::EulerZ(v);
        last.rotationKnown = true;
      }
      go->transform().SetLocalRotation(last.rotation);
      continue;
    }
    b->track->setter(*go, v);
    // A setter may do anything (an object turned on runs its hooks): if that
    // started another clip here, this sample is over.
    if (clip_.get() != clip || bound_.data() != first || bound_.size() != count) return;
    // The setter may have freed an object that a later track drives; its raw pointer must be
    // dropped before the loop reaches it.
    if (rt.frees() != checkedFrees_) ForgetFreedTargets(rt);
  }
}

}  // namespace engine
