#pragma once
// AnimationCurve: keyframes joined by cubic Hermite segments. Each key has a
// time, a value and in/out tangents (slopes, value per second). Before the
// first key the curve holds the first value, after the last it holds the
// last: designers can read a curve at any time without surprises.
//
// In content a curve is a list of keys, each [time, value],
// [time, value, inTangent, outTangent] or
// {"time": t, "value": v, "inTangent": a, "outTangent": b}; a key written
// without tangents gets the slopes of its straight neighbours, so a curve of
// plain [time, value] pairs is a polyline.
#include <vector>

#include "engine/field_types.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Constant(float t0, float t1, float value);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: a smooth start and stop.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  // The same value, for a reader that steps through the curve: segment holds
  // the key segment of its last read (start it at 0) and is kept up to date.
  float Evaluate(float time, int& segment) const { return constant_ ? constantValue_ : Search(time, segment); }
  // True when Evaluate gives one value (to the bit) at every time: a curve of
  // one key, or of keys that all hold 0 with flat tangents.
  bool constant() const { return constant_; }

  // Keeps the keys sorted by time; returns the new key's index.
  int AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }
  // Time of the last key (0 for an empty curve).
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // Reads the content form described above; throws FieldError on a bad key.
  static AnimationCurve FromJson(const Json& j);
  Json ToJson() const;

 private:
  void NoteShape();
  float Search(float time, int& segment) const;

  std::vector<Keyframe> keys_;
  bool constant_ = true;
  bool hasSteps_ = false;  // some key has an infinite tangent
  float constantValue_ = 0;
};

template <>
struct FieldCodec<AnimationCurve> {
  static const char* Name() { return "curve"; }
  static void Read(AnimationCurve& c, const Json& j, LoadContext&);
  static Json Write(const AnimationCurve& c, SaveContext&);
};

}  // namespace engine
