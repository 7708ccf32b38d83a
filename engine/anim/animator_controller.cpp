/*
 * Turns the content form of a state machine into index-linked data and back. Reading resolves
 * names to positions in the parameter and state lists, so parameters are read before states, and
 * states before the default state and transitions. Writing turns the positions back into names. A
 * fault in the data is thrown as a FieldError that says where it lies, and Load turns that into a
 * ContentError with the file's name.
 */
#include "engine/anim/animator_controller.h"

#include "engine/field_codec.h"

namespace engine {

int AnimatorParameterId(std::string_view name) {
  uint32_t h = 2166136261u;
  // Bytes are taken as unsigned so that those above 127 hash alike on every platform: 0xE9 enters
  // as 233, where a signed char would be extended to 0xFFFFFFE9. The product wraps modulo 2^32,
  // which is well defined for uint32_t.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(int id) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

namespace {
// The result refers into j, so it is good only as long as j lives. Since a value that is not an
// object is refused here, callers that read a required member first may index the same value
// freely afterwards.
const Json& Member(const Json& j, const char* key, const std::string& where) {
  if (!j.is_object() || !j.contains(key)) throw FieldError(where + "needs '" + key + "'");
  return j[key];
}
std::string StringMember(const Json& j, const char* key, const std::string& where) {
  const Json& v = Member(j, key, where);
  if (!v.is_string()) throw FieldError(where + "'" + key + "' must be a text");
  return v.get<std::string>();
}
// A missing key gives the fallback, but a key of the wrong type is an error, so a mistyped setting
// does not pass unnoticed as the default.
float Number(const Json& j, const char* key, float fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw FieldError(where + "'" + key + "' must be a number");
  try {
    return codec_detail::BoundedFloat(j[key]);
  } catch (const FieldError& e) {
    throw FieldError(where + "'" + key + "': " + e.what());
  }
}
// Reads with a fresh LoadContext and puts the place in front of the codec's message, so a bad clip
// is reported with its state and variant.
ClipPtr ReadClip(const Json& j, const std::string& where) {
  ClipPtr clip;
  LoadContext ctx;
  try {
    FieldCodec<ClipPtr>::Read(clip, j, ctx);
  } catch (const FieldError& e) {
    throw FieldError(where + e.what());
  }
  return clip;
}
}  // namespace

// Builds the whole controller before returning it; a throw on the way drops the half-filled one,
// and no caller sees it.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j) {
  if (!j.is_object()) throw FieldError("expected an animator controller object");
  auto c = std::make_shared<AnimatorController>();
  auto paramIndex = [&](const std::string& name, const std::string& where) {
    int i = c->FindParameter(AnimatorParameterId(name));
    if (i < 0) throw FieldError(where + "no parameter '" + name + "'");
    return i;
  };

  if (j.contains("parameters")) {
    const Json& ps = j["parameters"];
    if (!ps.is_array()) throw FieldError("'parameters' must be a list");
    for (size_t i = 0; i < ps.size(); ++i) {
      std::string where = "parameter " + std::to_string(i) + ": ";
      AnimatorParameter p;
      p.name = StringMember(ps[i], "name", where);
      p.id = AnimatorParameterId(p.name);
      // Compared by id, not by name, because lookups know only the id: two different names with
      // the same hash could not be told apart and are refused as well.
      if (c->FindParameter(p.id) >= 0) throw FieldError(where + "'" + p.name + "' is named twice");
      std::string type = StringMember(ps[i], "type", where);
      if (type == "float") p.type = AnimatorParameterType::Float;
      else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
      else throw FieldError(where + "type '" + type + "' is none of float, trigger");
      // Read for triggers too, though an Animator starts its triggers unset whatever stands here.
      p.defaultValue = Number(ps[i], "value", 0, where);
      c->parameters.push_back(std::move(p));
    }
  }

  const Json& states = Member(j, "states", "");
  if (!states.is_array() || states.empty()) throw FieldError("'states' must be a list of at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    const Json& sj = states[i];
    std::string where = "state " + std::to_string(i) + ": ";
    AnimatorState s;
    s.name = StringMember(sj, "name", where);
    where = "state '" + s.name + "': ";
    if (c->FindState(s.name) >= 0) throw FieldError(where + "named twice");
    s.speed = Number(sj, "speed", 1, where);
    // A plain clip becomes a single variant and blendParameter stays -1, which makes the Animator
    // take variant 0 without reading a parameter.
    if (sj.contains("clip")) s.variants.push_back({0, ReadClip(sj["clip"], where)});
    if (sj.contains("variants")) {
      if (sj.contains("clip")) throw FieldError(where + "has both 'clip' and 'variants'");
      const Json& vs = sj["variants"];
      if (!vs.is_array()) throw FieldError(where + "'variants' must be a list");
      for (size_t k = 0; k < vs.size(); ++k) {
        std::string vw = where + "variant " + std::to_string(k) + ": ";
        s.variants.push_back({Number(vs[k], "threshold", 0, vw), ReadClip(Member(vs[k], "clip", vw), vw)});
      }
      // A state with 'variants' must name its blend parameter even if the list is empty. The index
      // is checked to be a float because the Animator compares that value with the thresholds.
      s.blendParameter = paramIndex(StringMember(sj, "blend", where), where);
      if (c->parameters[s.blendParameter].type != AnimatorParameterType::Float) {
        throw FieldError(where + "blend parameter must be a float");
      }
    }
    c->states.push_back(std::move(s));
  }

  c->defaultState = 0;
  if (j.contains("defaultState")) {
    std::string name = StringMember(j, "defaultState", "");
    c->defaultState = c->FindState(name);
    if (c->defaultState < 0) throw FieldError("defaultState: no state '" + name + "'");
  }

  if (j.contains("transitions")) {
    const Json& ts = j["transitions"];
    if (!ts.is_array()) throw FieldError("'transitions' must be a list");
    for (size_t i = 0; i < ts.size(); ++i) {
      const Json& tj = ts[i];
      std::string where = "transition " + std::to_string(i) + ": ";
      AnimatorTransition t;
      // Only a literal true counts. In that case 'from' is not read and t.from keeps its -1.
      bool any = tj.contains("anyState") && tj["anyState"] == true;
      if (!any) {
        std::string from = StringMember(tj, "from", where);
        t.from = c->FindState(from);
        if (t.from < 0) throw FieldError(where + "no state '" + from + "'");
      }
      std::string to = StringMember(tj, "to", where);
      t.to = c->FindState(to);
      if (t.to < 0) throw FieldError(where + "no state '" + to + "'");
      if (tj.contains("trigger")) {
        t.trigger = paramIndex(StringMember(tj, "trigger", where), where);
        if (c->parameters[t.trigger].type != AnimatorParameterType::Trigger) {
          throw FieldError(where + "'" + c->parameters[t.trigger].name + "' is not a trigger");
        }
      }
      t.exitTime = Number(tj, "exitTime", -1, where);
      // With neither condition, the Animator would take the transition on its first try. A
      // negative exitTime in the content counts as none, so it does not satisfy this check.
      if (t.trigger < 0 && t.exitTime < 0) throw FieldError(where + "needs a trigger or an exitTime");
      // An exit time alone would apply in every state, the target included, which would then enter
      // itself again each time it got that far.
      if (any && t.trigger < 0) throw FieldError(where + "a transition from any state needs a trigger");
      c->transitions.push_back(t);
    }
  }
  return c;
}

// Needs at least one state and valid indices, as FromJson guarantees, since they are used here
// unchecked. Unset parts are left out, so that reading the result gives them their -1 again.
Json AnimatorController::ToJson() const {
  Json ps = Json::array();
  for (auto& p : parameters) ps.push_back({{"name", p.name}, {"type", EnumName(p.type)}, {"value", p.defaultValue}});
  SaveContext save;
  Json ss = Json::array();
  for (auto& s : states) {
    Json sj = {{"name", s.name}, {"speed", s.speed}};
    if (s.blendParameter >= 0) {
      sj["blend"] = parameters[s.blendParameter].name;
      Json vs = Json::array();
      for (auto& v : s.variants) vs.push_back({{"threshold", v.threshold}, {"clip", FieldCodec<ClipPtr>::Write(v.clip, save)}});
      sj["variants"] = vs;
    } else if (!s.variants.empty()) {
      sj["clip"] = FieldCodec<ClipPtr>::Write(s.variants[0].clip, save);
    }
    ss.push_back(sj);
  }
  Json ts = Json::array();
  for (auto& t : transitions) {
    Json tj = {{"to", states[t.to].name}};
    if (t.from < 0) tj["anyState"] = true;
    else tj["from"] = states[t.from].name;
    if (t.trigger >= 0) tj["trigger"] = parameters[t.trigger].name;
    if (t.exitTime >= 0) tj["exitTime"] = t.exitTime;
    ts.push_back(tj);
  }
  return {{"parameters", ps}, {"defaultState", states[defaultState].name}, {"states", ss}, {"transitions", ts}};
}

// Each call builds a new controller from the resource's data. The path is noted before the object
// is handed out as const, because saving relies on it.
ControllerPtr AnimatorController::Load(std::string_view resourcePath) {
  ResourcePtr res = Resources::Load(resourcePath);
  try {
    auto c = FromJson(res->data);
    c->resourcePath = std::string(resourcePath);
    return c;
  } catch (const FieldError& e) {
    throw ContentError(res->file.filename().string() + ": " + e.what());
  }
}

// Takes null for no controller, a text as a resource path, and anything else as a controller
// written in place. The old value is dropped first, so a failed read leaves v null. Load's
// ContentError becomes a FieldError, the kind the other branch throws.
void FieldCodec<ControllerPtr>::Read(ControllerPtr& v, const Json& j, LoadContext&) {
  v.reset();
  if (j.is_null()) return;
  if (j.is_string()) {
    try {
      v = AnimatorController::Load(j.get<std::string>());
    } catch (const ContentError& e) {
      throw FieldError("animator controller '" + j.get<std::string>() + "': " + e.what());
    }
    return;
  }
  v = AnimatorController::FromJson(j);
}

Json FieldCodec<ControllerPtr>::Write(const ControllerPtr& v, SaveContext&) {
  if (!v) return nullptr;
  // A controller that came from a file is saved as its path, so the scene keeps a reference and
  // not a copy of the data.
  if (!v->resourcePath.empty()) return v->resourcePath;
  return v->ToJson();
}

}  // namespace engine
