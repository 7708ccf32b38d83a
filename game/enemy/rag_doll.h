#pragma once
// The limbs of a 2D figure as a rag doll that sleeps while its owner lives:
// their bodies, colliders and joints are out of the physics world, so they
// cost nothing per step, and come in at death.
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace RagDoll {

// Takes the limbs out of the physics world.
void Sleep(const std::vector<engine::Ref<engine::Rigidbody>>& parts);

// Puts them back as dynamic bodies, at rest, pushed by force along unit(direction).
void Wake(const std::vector<engine::Ref<engine::Rigidbody>>& parts, engine::Vector3 direction, float force,
          engine::ForceMode mode);

// A figure turned to face left is a mirror image, which the plane's physics
// cannot hold: this rebuilds the figure's tree as the same picture without the
// mirror (positions, angles, shapes, collider centres and hinge limits
// flipped in x). Nothing changes for a figure that is not mirrored.
void BakeMirror(engine::Transform& figure);

}  // namespace RagDoll
