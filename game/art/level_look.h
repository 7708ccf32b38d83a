#pragma once
// LevelLook: how one kind of level is painted — its sky, the two silhouette
// layers behind the play area, and the walls. The looks live in content
// (Art/Looks.json, one entry per environment and one for the tutorials), so
// every drawing of the level takes its colours from one place.
#include <array>
#include <string>

#include "engine/field_codec.h"
#include "engine/math.h"
#include "game/data/game_enums.h"

// What the far and near layers show and how walls are textured.
enum class Scenery { canopy, skyline, rails, plain };
template <>
struct engine::EnumNames<Scenery> {
  static constexpr std::array names{"canopy", "skyline", "rails", "plain"};
};

struct LevelLook {
  Scenery scenery = Scenery::plain;
  engine::Color skyTop{0.13f, 0.16f, 0.23f, 1}, skyBottom{0.08f, 0.1f, 0.14f, 1};
  engine::Color far{0.16f, 0.2f, 0.27f, 1}, near{0.12f, 0.15f, 0.2f, 1};
  engine::Color accent{0.9f, 0.8f, 0.5f, 1};  // lit windows, fireflies, signal lamps
  float farParallax = 0.15f, nearParallax = 0.35f;  // 0 rides with the camera, 1 with the walls
  engine::Color wall{0.23f, 0.29f, 0.35f, 1};
  engine::Color wallLight{0.4f, 0.47f, 0.55f, 1};  // the lit top edge
  engine::Color wallShadow{0.14f, 0.17f, 0.21f, 1};
  engine::Color wallDetail{0.19f, 0.24f, 0.29f, 1};  // bricks, planks, rivets
  engine::Color wallTrim{0.3f, 0.6f, 0.35f, 1};      // moss, paint stripe, rail
  engine::Color outline{0.04f, 0.05f, 0.07f, 1};

  static void Describe(engine::StructBuilder<LevelLook>& b);
  // The look by name ("jungle", "city", "railroad", "tutorial") from
  // Art/Looks.json; throws ContentError naming the file for an unknown name.
  // The painters read it once and keep their copy.
  static LevelLook Named(const std::string& name);
};

// Colour helpers shared by the painters.
engine::Color Shade(engine::Color c, float k);  // k < 1 darker, > 1 lighter
engine::Color WithAlpha(engine::Color c, float a);
