#pragma once
// A small 2D skeleton and content folder shared by the animation tests.
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "engine/runtime.h"

namespace anim_test {

// A content folder of its own under the system's temporary directory.
struct TempContent {
  std::filesystem::path dir;
  explicit TempContent(const std::string& name) {
    dir = std::filesystem::temp_directory_path() / ("tetherline-anim-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Write(const std::string& resourcePath, const std::string& text) const {
    auto file = dir / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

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
