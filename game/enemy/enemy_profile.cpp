/*
 * Reads enemy profiles from resource files and lets other data refer to one by its path. The
 * Describe functions name the JSON fields, Load fills a profile from them, and the codec's Read
 * and Write convert between a path and a loaded profile.
 */
#include "game/enemy/enemy_profile.h"

#include <string>

void AnimationData::Describe(engine::StructBuilder<AnimationData>& b) {
  b.Field("idleBlend", &AnimationData::idleBlend);
  b.Field("moveBlend", &AnimationData::moveBlend);
  b.Field("attackBlend", &AnimationData::attackBlend);
}

void EnemyProfile::Describe(engine::StructBuilder<EnemyProfile>& b) {
  b.Field("type", &EnemyProfile::type);
  b.Field("animationData", &EnemyProfile::animationData);
}

std::shared_ptr<const EnemyProfile> EnemyProfile::Load(std::string_view resourcePath) {
  engine::ResourcePtr res = engine::Resources::Load(resourcePath);
  auto p = std::make_shared<EnemyProfile>();
  engine::LoadContext ctx;
  ctx.file = res->file.string();
  try {
    engine::FieldCodec<EnemyProfile>::Read(*p, res->data, ctx);
  } catch (const engine::FieldError& e) {
    throw engine::ContentError(res->file.string() + ": " + e.what());
  }
  // Not a described field, so the JSON never sets it; Write needs it to save the profile as a
  // path.
  p->resourcePath = std::string(resourcePath);
  return p;
}

void engine::FieldCodec<EnemyProfilePtr>::Read(EnemyProfilePtr& v, const Json& j, LoadContext&) {
  engine::ReadAssetPath(v, j, "an enemy profile", [](const std::string& path) { return EnemyProfile::Load(path); });
}

engine::Json engine::FieldCodec<EnemyProfilePtr>::Write(const EnemyProfilePtr& v, SaveContext&) {
  return v ? Json(v->resourcePath) : Json(nullptr);
}
