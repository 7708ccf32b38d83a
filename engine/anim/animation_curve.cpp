#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/field_codec.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  NoteShape();
}

void AnimationCurve::NoteShape() {
  // Only a curve with an infinite tangent has steps for a read to look for.
  hasSteps_ = std::any_of(keys_.begin(), keys_.end(),
                          [](const Keyframe& k) { return std::isinf(k.inTangent) || std::isinf(k.outTangent); });
  // One key (or none) gives its value everywhere. So do keys that all hold +0
  // with flat tangents between finite times: every term of the cubic is then
  // a zero, the third is h01 * +0 with h01 never below +0, and a sum of zeros
  // with a +0 among them is +0 to the bit.
  constant_ = keys_.size() <= 1;
  constantValue_ = keys_.empty() ? 0.0f : keys_.front().value;
  if (constant_) return;
  for (size_t i = 0; i < keys_.size(); ++i) {
    const Keyframe& k = keys_[i];
    bool zero = std::signbit(k.value) == false && k.value == 0.0f && k.inTangent == 0.0f && k.outTangent == 0.0f;
    if (!zero || !std::isfinite(k.time) || (i > 0 && !std::isfinite(k.time - keys_[i - 1].time))) return;
  }
  constant_ = true;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

int AnimationCurve::AddKey(Keyframe key) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  int index = static_cast<int>(keys_.insert(it, key) - keys_.begin());
  NoteShape();
  return index;
}

float AnimationCurve::Evaluate(float time) const {
  int segment = 0;
  return Evaluate(time, segment);
}

float AnimationCurve::Search(float time, int& segment) const {
  // i is the first key after time; the segment is [i - 1, i]. Time mostly
  // moves on a little between two reads: try the remembered segment and the
  // one after it before searching. Time within a segment lies before the last
  // key, and past the first unless it sits on the first key's time.
  const int n = static_cast<int>(keys_.size());
  const Keyframe* k = keys_.data();
  auto holds = [&](int i) { return i > 0 && i < n && k[i - 1].time <= time && time < k[i].time; };
  int i = segment;
  if (holds(i)) {
    if (time <= k[0].time) return k[0].value;
  } else {
    if (n == 0) return 0.0f;
    if (time <= k[0].time) return k[0].value;
    if (time >= k[n - 1].time) return k[n - 1].value;
    if (holds(i + 1)) {
      ++i;
    } else {
      auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
      if (it == keys_.end()) return keys_.back().value;  // time is NaN
      i = static_cast<int>(it - keys_.begin());
    }
    segment = i;
  }
  const Keyframe& a = k[i - 1];
  const Keyframe& b = k[i];
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // An infinite tangent is a step: hold the value until the next key.
  if (hasSteps_ && (std::isinf(a.outTangent) || std::isinf(b.inTangent))) return a.value;
  float s = (time - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {
struct RawKey {
  Keyframe key;
  bool hasIn = false, hasOut = false;
};

float Number(const Json& j, const char* what) {
  if (!j.is_number()) throw FieldError(std::string(what) + " must be a number");
  return codec_detail::BoundedFloat(j);
}

RawKey ReadKey(const Json& j) {
  RawKey r;
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4) throw FieldError("expected [time, value] or [time, value, inTangent, outTangent]");
    r.key.time = Number(j[0], "time");
    r.key.value = Number(j[1], "value");
    if (j.size() == 4) {
      r.key.inTangent = Number(j[2], "inTangent");
      r.key.outTangent = Number(j[3], "outTangent");
      r.hasIn = r.hasOut = true;
    }
    return r;
  }
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k == "time") r.key.time = Number(*it, "time");
      else if (k == "value") r.key.value = Number(*it, "value");
      else if (k == "inTangent") { r.key.inTangent = Number(*it, "inTangent"); r.hasIn = true; }
      else if (k == "outTangent") { r.key.outTangent = Number(*it, "outTangent"); r.hasOut = true; }
      else throw FieldError("unknown key '" + k + "'");
    }
    if (!j.contains("time") || !j.contains("value")) throw FieldError("a key needs a time and a value");
    return r;
  }
  throw FieldError("expected a key [time, value]");
}
}  // namespace

AnimationCurve AnimationCurve::FromJson(const Json& j) {
  const Json* list = &j;
  if (j.is_object()) {
    if (!j.contains("keys") || j.size() != 1) throw FieldError("expected a list of keys or {\"keys\": [...]}");
    list = &j["keys"];
  }
  if (!list->is_array()) throw FieldError("expected a list of keys");
  std::vector<RawKey> raw;
  for (size_t i = 0; i < list->size(); ++i) {
    try {
      raw.push_back(ReadKey((*list)[i]));
    } catch (const FieldError& e) {
      throw FieldError("key " + std::to_string(i) + ": " + e.what());
    }
    if (i > 0 && raw[i].key.time < raw[i - 1].key.time) {
      throw FieldError("key " + std::to_string(i) + ": times must not decrease");
    }
  }
  // Missing tangents: the slope of the straight line to the neighbour.
  auto slope = [&](size_t a, size_t b) {
    float dt = raw[b].key.time - raw[a].key.time;
    return dt > 0 ? (raw[b].key.value - raw[a].key.value) / dt : 0.0f;
  };
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < raw.size(); ++i) {
    Keyframe k = raw[i].key;
    if (!raw[i].hasIn) k.inTangent = i > 0 ? slope(i - 1, i) : (i + 1 < raw.size() ? slope(i, i + 1) : 0.0f);
    if (!raw[i].hasOut) k.outTangent = i + 1 < raw.size() ? slope(i, i + 1) : (i > 0 ? slope(i - 1, i) : 0.0f);
    keys.push_back(k);
  }
  return AnimationCurve(std::move(keys));
}

Json AnimationCurve::ToJson() const {
  Json out = Json::array();
  for (const Keyframe& k : keys_) out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return out;
}

void FieldCodec<AnimationCurve>::Read(AnimationCurve& c, const Json& j, LoadContext&) { c = AnimationCurve::FromJson(j); }
Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& c, SaveContext&) { return c.ToJson(); }

}  // namespace engine
