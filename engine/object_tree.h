#pragma once
// Object trees from content and copies of live trees. A node:
//   { "name": "Enemy 1", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] | degrees about z, "scale": [x, y, z],
//     "components": [ { "type": "Enemy", "field": value, ... } ],
//     "children": [ node, ... ] }
// or an instance of a template: { "template": "Templates/Enemy", ...overrides } where
// name, tag, layer, active and the transform keys replace the template's, a
// component entry sets fields on the template's component of that type (or adds
// one), and children are added. References are paths of child names from the
// file's root object; see content/README.md.
#include "engine/field_codec.h"
#include "engine/resources.h"

namespace engine {

class Runtime;

// Limits on content, so no file can overrun the stack or trip the physics
// (content/README.md lists them): objects nest at most kMaxTreeDepth levels,
// counting those of included templates; a position lies within kWorldExtent
// of its parent on each axis; a scale is at most kMaxScale on each axis.
inline constexpr int kMaxTreeDepth = 64;
inline constexpr float kWorldExtent = 10000;
inline constexpr float kMaxScale = 1000;

// Builds a resource's tree under parent; throws ContentError naming the file,
// the object and the field at fault. Nothing of a failed build stays behind.
Ref<GameObject> Instantiate(const ResourcePtr& resource, Transform* parent = nullptr);
Ref<GameObject> Instantiate(const ResourcePtr& resource, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
// Copies a live tree: designer fields come along, references inside the tree
// point into the copy, references outside keep their targets.
Ref<GameObject> Instantiate(GameObject& original, Transform* parent = nullptr);
Ref<GameObject> Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T>
Ref<T> Instantiate(T& component, Vector3 position, Quaternion rotation, Transform* parent = nullptr)
  requires std::is_base_of_v<Component, T>
{
  Ref<GameObject> go = Instantiate(component.gameObject(), position, rotation, parent);
  return go ? go->GetComponent<T>() : Ref<T>{};
}

// A live tree as content JSON (externals collect references leaving the tree).
Json SaveObjectTree(GameObject& root, SaveContext& ctx);

}  // namespace engine
