#pragma once
// The shared data asset an enemy names: its kind and the blend values that
// pick its idle, move and attack animation variants. Content form, a file
// such as "Enemies/Profiles/Sword":
//   { "type": "Melee", "animationData": { "idleBlend": 0, "moveBlend": 0.5, "attackBlend": 1 } }
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/field_codec.h"

enum class EnemyType { Melee = 0, Bomber = 1, AxeThrower = 2, ShieldBearer = 3, Unarmed = 4 };
template <>
struct engine::EnumNames<EnemyType> {
  static constexpr std::array names{"Melee", "Bomber", "AxeThrower", "ShieldBearer", "Unarmed"};
};

struct AnimationData {
  float idleBlend = 0;
  float moveBlend = 0;
  float attackBlend = 0;
  static void Describe(engine::StructBuilder<AnimationData>& b);
};

struct EnemyProfile {
  EnemyType type = EnemyType::Melee;
  AnimationData animationData;
  std::string resourcePath;  // where it was read from; how a copy names it
  static void Describe(engine::StructBuilder<EnemyProfile>& b);
  // A profile file by resource path; throws ContentError naming the file.
  static std::shared_ptr<const EnemyProfile> Load(std::string_view resourcePath);
};
using EnemyProfilePtr = std::shared_ptr<const EnemyProfile>;

// Profile fields: the resource path of the shared asset, or null.
template <>
struct engine::FieldCodec<EnemyProfilePtr> {
  static const char* Name() { return "enemy profile"; }
  static void Read(EnemyProfilePtr& v, const Json& j, LoadContext& ctx);
  static Json Write(const EnemyProfilePtr& v, SaveContext&);
};
