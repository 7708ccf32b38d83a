#pragma once
// What one web shot did, as the web shooter returns it.
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/transform.h"

class Wall;

struct WebShot {
  // A wall lay that way. When false nothing was fired and nothing changed.
  bool fired = false;
  engine::Ref<Wall> wall;
  engine::Vector3 wallPoint;  // on the wall's usable stretch: where the hero goes
  // What the hook cast met between the hero and the wall point, or empty;
  // after a rock hit, the rock.
  engine::Ref<engine::Transform> caught;
  bool rockHit = false;  // the web broke what it met

  bool hooked() const { return caught && !rockHit; }
};
