#pragma once
// How each kind of designer field is read from and written to content JSON.
// A component's field table (component_registry.h) picks the codec by the
// member's type. Add a codec for a new value type by specialising FieldCodec,
// give an enumeration its names with EnumNames, and give a plain struct a
// static Describe(StructBuilder<S>&) to make it a field type.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/field_types.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/watched.h"

namespace engine {

// A field's value has the wrong form; the loader adds the file, object and field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  std::string file;                 // for messages
  GameObject* root = nullptr;       // paths in the file start here
  const std::vector<Ref<GameObject>>* externals = nullptr;  // Instantiate: targets outside the copy
  std::string location;             // "object 'A/B', component 'C', field 'd'" while reading

  // "" or "." is the root; "A/B" a path of child names below it.
  GameObject* ResolvePath(const std::string& path) const;
  // Run after the whole tree exists (references resolve here).
  void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
  void RunDeferred();
  [[noreturn]] void Fail(std::string_view where, std::string_view what) const;

 private:
  std::vector<std::function<void()>> deferred_;
};

class SaveContext {
 public:
  GameObject* root = nullptr;
  std::vector<Ref<GameObject>> externals;
  // A path when target is inside the saved tree, else an external slot.
  Json Reference(GameObject& target);
};

// No designer number is larger: a world is far smaller, and Box2D works in floats.
inline constexpr double kMaxContentNumber = 1e6;

namespace codec_detail {
// A number as a float that is finite and within kMaxContentNumber.
float BoundedFloat(const Json& j);
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
  static const char* Name() { return "bool"; }
  static void Read(bool& v, const Json& j, LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false");
    v = j.get<bool>();
  }
  static Json Write(bool v, SaveContext&) { return v; }
};

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool>>> {
  static const char* Name() { return "int"; }
  static void Read(N& v, const Json& j, LoadContext&) {
    // Checked against N's range before converting, so 4294967304 is no 8.
    using L = std::numeric_limits<N>;
    auto outside = [](const std::string& text) {
      return FieldError(text + " is outside " + std::to_string(L::min()) + " to " + std::to_string(L::max()));
    };
    if (j.is_number_unsigned()) {
      auto u = j.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(L::max())) throw outside(std::to_string(u));
      v = static_cast<N>(u);
    } else if (j.is_number_integer()) {
      auto i = j.get<long long>();
      if (i < static_cast<long long>(L::min()) || (i > 0 && static_cast<unsigned long long>(i) > L::max())) {
        throw outside(std::to_string(i));
      }
      v = static_cast<N>(i);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
      double d = j.get<double>();
      if (!(d >= static_cast<double>(L::min()) && d <= static_cast<double>(L::max()))) throw outside(j.dump());
      v = static_cast<N>(d);
    } else {
      throw FieldError("expected a whole number");
    }
  }
  static Json Write(N v, SaveContext&) { return v; }
};

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_floating_point_v<N>>> {
  static const char* Name() { return "float"; }
  static void Read(N& v, const Json& j, LoadContext&) { v = codec_detail::BoundedFloat(j); }
  static Json Write(N v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static const char* Name() { return "text"; }
  static void Read(std::string& v, const Json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text");
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, SaveContext&) { return v; }
};

namespace codec_detail {
void ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, const char* what);
}

template <>
struct FieldCodec<Vector2> {
  static const char* Name() { return "Vector2"; }
  static void Read(Vector2& v, const Json& j, LoadContext&) { codec_detail::ReadFloats(j, &v.x, 2, 2, "[x, y]"); }
  static Json Write(Vector2 v, SaveContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
  static const char* Name() { return "Vector3"; }
  static void Read(Vector3& v, const Json& j, LoadContext&) {
    v = {};
    codec_detail::ReadFloats(j, &v.x, 2, 3, "[x, y] or [x, y, z]");
  }
  static Json Write(Vector3 v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};

// Rotations are written as Euler angles in degrees: [x, y, z], or a single
// number for a turn about z (the level plane's only axis).
template <>
struct FieldCodec<Quaternion> {
  static const char* Name() { return "rotation"; }
  static void Read(Quaternion& q, const Json& j, LoadContext&) {
    if (j.is_number()) {
      q = Quaternion::Euler(0, 0, codec_detail::BoundedFloat(j));
      return;
    }
    float e[3] = {0, 0, 0};
    codec_detail::ReadFloats(j, e, 3, 3, "[x, y, z] in degrees");
    q = Quaternion::Euler(e[0], e[1], e[2]);
  }
  static Json Write(const Quaternion& q, SaveContext&) {
    Vector3 e = q.eulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
};

// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static const char* Name() { return "colour"; }
  static void Read(Color& c, const Json& j, LoadContext&);
  static Json Write(const Color& c, SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static const char* Name() { return "list"; }
  static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list");
    // Sized first: deferred references keep pointers to the elements.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(v[i], j[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static Json Write(const std::vector<T>& v, SaveContext& ctx) {
    Json out = Json::array();
    for (const T& x : v) out.push_back(FieldCodec<T>::Write(x, ctx));
    return out;
  }
};

// ---- enumerations by name --------------------------------------------------

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Name() { return "enumeration"; }
  static void Read(E& v, const Json& j, LoadContext&) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      std::string s = j.get<std::string>();
      for (size_t i = 0; i < names.size(); ++i) {
        if (s == names[i]) {
          v = static_cast<E>(i);
          return;
        }
      }
      std::string all;
      for (auto* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
      throw FieldError("'" + s + "' is none of " + all);
    }
    if (j.is_number_integer()) {
      long long i = j.get<long long>();
      if (j.is_number_unsigned() || i < 0 || i >= static_cast<long long>(names.size())) {
        throw FieldError("value " + j.dump() + " is out of range");
      }
      v = static_cast<E>(i);
      return;
    }
    throw FieldError("expected a name");
  }
  static Json Write(E v, SaveContext&) { return EnumNames<E>::names.at(static_cast<size_t>(v)); }
};

// ---- references to objects and components ---------------------------------

namespace codec_detail {
inline GameObject* ObjectOf(GameObject* g) { return g; }
inline GameObject* ObjectOf(Transform* t) { return t ? &t->gameObject() : nullptr; }
inline GameObject* ObjectOf(Component* c) { return c ? &c->gameObject() : nullptr; }

template <class T>
Ref<T> RefTo(GameObject& go) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return go.ref();
  } else if constexpr (std::is_same_v<T, Transform>) {
    return go.transform().ref();
  } else {
    return go.GetComponent<T>();
  }
}
}  // namespace codec_detail

template <class T>
struct FieldCodec<Ref<T>> {
  static const char* Name() { return "reference"; }
  static void Read(Ref<T>& out, const Json& j, LoadContext& ctx) {
    out.reset();
    if (j.is_null()) return;
    if (j.is_object() && j.contains("$external") && ctx.externals && j["$external"].is_number_unsigned()) {
      size_t i = j["$external"].get<size_t>();
      if (i < ctx.externals->size()) {
        if (GameObject* go = (*ctx.externals)[i].get()) out = codec_detail::RefTo<T>(*go);
      }
      return;
    }
    if (!j.is_string()) throw FieldError("expected the path of an object in this file, or null");
    std::string path = j.get<std::string>();
    std::string where = ctx.location;
    ctx.Defer([&out, path, where, &ctx] {
      GameObject* go = ctx.ResolvePath(path);
      if (!go) ctx.Fail(where, "no object at path '" + path + "'");
      out = codec_detail::RefTo<T>(*go);
      if (!out) ctx.Fail(where, "object '" + path + "' has no component of the referenced type");
    });
  }
  static Json Write(const Ref<T>& v, SaveContext& ctx) {
    GameObject* go = codec_detail::ObjectOf(v.get());
    return go ? ctx.Reference(*go) : Json(nullptr);
  }
};

// An asset field: a resource path (or null) loaded, and so checked, with the
// file; the loader's ContentError becomes the field's fault.
template <class Ptr, class Load>
void ReadAssetPath(Ptr& v, const Json& j, const char* what, Load load) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) throw FieldError(std::string("expected the resource path of ") + what + ", or null");
  try {
    v = load(j.get<std::string>());
  } catch (const ContentError& e) {
    throw FieldError(e.what());
  }
}

template <>
struct FieldCodec<PrefabRef> {
  static const char* Name() { return "template"; }
  static void Read(PrefabRef& v, const Json& j, LoadContext& ctx);
  static Json Write(const PrefabRef& v, SaveContext&) { return v.path.empty() ? Json(nullptr) : Json(v.path); }
};

// ---- plain structs with their own small table ------------------------------

template <class S>
class StructBuilder {
 public:
  struct Entry {
    std::string name;
    std::function<void(S&, const Json&, LoadContext&)> read;
    std::function<Json(const S&, SaveContext&)> write;
  };
  template <class M>
  StructBuilder& Field(std::string name, M S::*member) {
    entries.push_back({std::move(name),
                       [member](S& s, const Json& j, LoadContext& ctx) { FieldCodec<M>::Read(s.*member, j, ctx); },
                       [member](const S& s, SaveContext& ctx) { return FieldCodec<M>::Write(s.*member, ctx); }});
    return *this;
  }
  std::vector<Entry> entries;
};

template <class S>
struct FieldCodec<S, std::void_t<decltype(S::Describe(std::declval<StructBuilder<S>&>()))>> {
  static const StructBuilder<S>& Table() {
    static const StructBuilder<S> table = [] {
      StructBuilder<S> b;
      S::Describe(b);
      return b;
    }();
    return table;
  }
  static const char* Name() { return "object"; }
  static void Read(S& s, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const typename StructBuilder<S>::Entry* e = nullptr;
      for (auto& x : Table().entries) {
        if (x.name == it.key()) e = &x;
      }
      if (!e) throw FieldError("unknown key '" + it.key() + "'");
      try {
        e->read(s, it.value(), ctx);
      } catch (const FieldError& err) {
        throw FieldError("'" + it.key() + "': " + err.what());
      }
    }
  }
  static Json Write(const S& s, SaveContext& ctx) {
    Json out = Json::object();
    for (auto& e : Table().entries) out[e.name] = e.write(s, ctx);
    return out;
  }
};

// A watched field is read and written as its value.
template <class T>
struct FieldCodec<Watched<T>> {
  static const char* Name() { return FieldCodec<T>::Name(); }
  static void Read(Watched<T>& v, const Json& j, LoadContext& ctx) {
    T read = v.get();
    FieldCodec<T>::Read(read, j, ctx);
    v = read;
  }
  static Json Write(const Watched<T>& v, SaveContext& ctx) { return FieldCodec<T>::Write(v.get(), ctx); }
};

}  // namespace engine
