#pragma once
// A level-editing aid: a marker drawn at an object (a line, a ray, a cube or a
// sphere) while levels are edited. It draws only when the run asks for gizmos
// (`tetherline play --gizmos`), never in the game proper.
#include <array>

#include "engine/enum_names.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render/drawable.h"
#include "engine/transform.h"

namespace Orvel::Debugging {

enum class DrawType { Line = 0, Ray = 1, Cube = 2, Sphere = 3 };
enum class DrawTowards { Target = 0, Direction = 1 };

class DrawGizmo : public engine::Drawable {
 public:
  DrawType type = DrawType::Sphere;
  engine::Color color{0, 1, 0, 1};
  bool draw = true;
  float size = 1;
  engine::Vector3 originOffset;
  bool wired = false;
  engine::Ref<engine::Transform> target;
  engine::Vector3 direction{0, 0, 1};
  DrawTowards drawTowards = DrawTowards::Direction;

  void Draw(engine::Renderer& r) override;
};

}  // namespace Orvel::Debugging

template <>
struct engine::EnumNames<Orvel::Debugging::DrawType> {
  static constexpr std::array names{"Line", "Ray", "Cube", "Sphere"};
};
template <>
struct engine::EnumNames<Orvel::Debugging::DrawTowards> {
  static constexpr std::array names{"Target", "Direction"};
};
