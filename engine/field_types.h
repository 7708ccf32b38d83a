#pragma once
// What a header needs to declare designer fields and their codecs without
// the JSON library itself: the JSON type by name, the codec and context
// declarations, and template references. The codecs live in field_codec.h.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/enum_names.h"

namespace engine {

using Json = nlohmann::json;

class LoadContext;
class SaveContext;
template <class T, class = void>
struct FieldCodec;  // no codec for this field type
template <class S>
class StructBuilder;
template <class C>
class FieldBuilder;

struct Resource;
using ResourcePtr = std::shared_ptr<const Resource>;

// A template (prefab) by resource path; loaded, and so checked, with the file.
struct PrefabRef {
  std::string path;
  ResourcePtr resource;
  explicit operator bool() const { return bool(resource); }
};

}  // namespace engine
