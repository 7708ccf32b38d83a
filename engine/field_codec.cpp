/*
 * Carries the path lookup and deferred work behind object references, and the checks on numbers,
 * colours and templates read from content. Reading queues a path, RunDeferred resolves it once the
 * tree exists, and SaveContext::Reference makes the path again when saving.
 */
#include "engine/field_codec.h"

#include <cstdio>

namespace engine {

GameObject* LoadContext::ResolvePath(const std::string& path) const {
  if (!root) return nullptr;
  if (path.empty() || path == ".") return root;
  Transform* t = root->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

void LoadContext::RunDeferred() {
  // Deferred work may defer more.
  for (size_t i = 0; i < deferred_.size(); ++i) {
    // Moved out first: fn may call Defer, and a growing deferred_ would move the function while it
    // runs.
    auto fn = std::move(deferred_[i]);
    fn();
  }
  deferred_.clear();
}

void LoadContext::Fail(std::string_view where, std::string_view what) const {
  throw ContentError(file + ": " + std::string(where) + ": " + std::string(what));
}

// Climbs from target to root, putting each name in front: B under A under root gives "A/B", and
// root itself gives "". Running out of parents means target lies outside the tree.
Json SaveContext::Reference(GameObject& target) {
  std::string path;
  for (Transform* t = &target.transform(); t; t = t->parent()) {
    if (&t->gameObject() == root) return path;
    path = path.empty() ? t->gameObject().name : t->gameObject().name + "/" + path;
  }
  externals.push_back(target.ref());
  return Json{{"$external", externals.size() - 1}};
}

namespace codec_detail {
float BoundedFloat(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number");
  double v = j.get<double>();
  // The largest float stands for "no limit" (an unbreakable joint), as copies write it.
  if (std::fabs(v) == std::numeric_limits<float>::max()) return static_cast<float>(v);
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(std::fabs(v) <= kMaxContentNumber)) {
    throw FieldError(j.dump() + " is outside -1e6 to 1e6, the largest number content may hold");
  }
  return static_cast<float>(v);
}

// Slots past the end of j keep the caller's values, so a colour [1, 0, 0] keeps its alpha of 1.
void ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) throw FieldError(std::string("expected ") + what);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError(std::string("expected ") + what);
    out[i] = BoundedFloat(j[i]);
  }
}
}  // namespace codec_detail

void FieldCodec<Color>::Read(Color& c, const Json& j, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length picks the form: "#ff8000" fills three channels and leaves a at 255, giving about
    // (1, 0.5, 0, 1).
    bool ok = s.size() >= 7 && s[0] == '#' &&
              (s.size() == 7 ? std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3
                             : s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
    if (!ok) throw FieldError("expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
    c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  float v[4] = {1, 1, 1, 1};
  codec_detail::ReadFloats(j, v, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
  c = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<PrefabRef>::Read(PrefabRef& v, const Json& j, LoadContext& ctx) {
  v = {};
  ReadAssetPath(v.resource, j, "a template", [](const std::string& path) { return Resources::Load(path); });
  if (v.resource) v.path = v.resource->path;
}

}  // namespace engine
