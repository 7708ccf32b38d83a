#pragma once
// A small 2D skeleton and content folder shared by the animation tests.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime.h"
#include "tests/support/files.h"

namespace anim_test {

// Enemy -> Body -> ArmR, the shape the clips below key.
struct Skeleton {
  engine::GameObject* root;
  engine::GameObject* arm;
  explicit Skeleton(engine::Runtime& rt) {
    root = &rt.CreateObject("Enemy");
    auto& body = rt.CreateObject("Body", &root->transform());
    arm = &rt.CreateObject("ArmR", &body.transform());
  }
  float armAngle() const { return arm->transform().localRotation().angleZ(); }
};

}  // namespace anim_test
