/*
 * Loads one named set of level colours from content and does the colour arithmetic for the
 * painters. Named looks up the entry, then reads it under the keys bound in Describe; both
 * failures handled here leave as ContentError with the file's path in the message.
 */
#include "game/art/level_look.h"

#include <algorithm>

#include "engine/resources.h"

void LevelLook::Describe(engine::StructBuilder<LevelLook>& b) {
  b.Field("scenery", &LevelLook::scenery);
  b.Field("skyTop", &LevelLook::skyTop);
  b.Field("skyBottom", &LevelLook::skyBottom);
  b.Field("far", &LevelLook::far);
  b.Field("near", &LevelLook::near);
  b.Field("accent", &LevelLook::accent);
  b.Field("farParallax", &LevelLook::farParallax);
  b.Field("nearParallax", &LevelLook::nearParallax);
  b.Field("wall", &LevelLook::wall);
  b.Field("wallLight", &LevelLook::wallLight);
  b.Field("wallShadow", &LevelLook::wallShadow);
  b.Field("wallDetail", &LevelLook::wallDetail);
  b.Field("wallTrim", &LevelLook::wallTrim);
  b.Field("outline", &LevelLook::outline);
}

LevelLook LevelLook::Named(const std::string& name) {
  engine::ResourcePtr res = engine::Resources::Load("Art/Looks");
  const engine::Json& all = res->data;
  if (!all.is_object() || !all.contains(name)) {
    throw engine::ContentError(res->file.string() + ": no look named '" + name + "'");
  }
  engine::LoadContext ctx;
  ctx.file = res->file.string();
  LevelLook look;
  try {
    engine::FieldCodec<LevelLook>::Read(look, all[name], ctx);
  } catch (const engine::FieldError& e) {
    // A field error is rethrown with the file and look added, so a bad value can be traced to its
    // entry.
    throw engine::ContentError(res->file.string() + ": look '" + name + "': " + e.what());
  }
  return look;
}

engine::Color Shade(engine::Color c, float k) {
  // Alpha is kept on both paths. Above 1, the excess is the share of the way to white: k = 1.08
  // turns 0.23 into 0.23 + 0.77 * 0.08 = 0.29, and k of 2 or more gives white.
  if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
  float t = std::min(k - 1, 1.0f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

engine::Color WithAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }
