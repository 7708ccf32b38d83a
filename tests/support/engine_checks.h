#pragma once
// Small checks shared by tests of engine pieces.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object_tree.h"
#include "engine/resources.h"
#include "engine/runtime.h"

// Options for a runtime that rethrows a component's error instead of logging it.
inline engine::RuntimeOptions Strict() {
  engine::RuntimeOptions o;
  o.rethrowErrors = true;
  return o;
}

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Builds the object tree `tree` as if read from the resource `path` (its file
// named path + ".json" in errors).
inline engine::Ref<engine::GameObject> InstantiateJson(const std::string& path, const engine::Json& tree) {
  auto r = std::make_shared<engine::Resource>();
  r->path = path;
  r->file = path + ".json";
  r->data = tree;
  return engine::Instantiate(r);
}
