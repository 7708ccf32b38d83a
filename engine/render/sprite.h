#pragma once
// Sprites by resource path: LoadSprite("sprites/crate") reads
// content/sprites/crate.png once per run. As a designer field a sprite is
// written as its resource path.
#include <string_view>

#include "engine/field_types.h"
#include "engine/render/types.h"

namespace engine {

// Throws ContentError naming the file when it is missing or not an image.
SpritePtr LoadSprite(std::string_view path);

template <>
struct FieldCodec<SpritePtr> {
  static const char* Name() { return "sprite"; }
  static void Read(SpritePtr& v, const Json& j, LoadContext&);
  static Json Write(const SpritePtr& v, SaveContext&);
};

}  // namespace engine
