#pragma once
// Content by resource path: Resources::Load("Levels/Level 3") reads
// content/Levels/Level 3.json once and keeps the parsed tree for the run.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// Unreadable, malformed or invalid content; the message names the file and the fault.
struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Resource {
  std::string path;             // resource path, e.g. "Levels/Level 3"
  std::filesystem::path file;   // the file it came from
  Json data;
};
using ResourcePtr = std::shared_ptr<const Resource>;

class Resources {
 public:
  explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
  // Throws ContentError for a missing, unreadable or malformed file.
  ResourcePtr Get(std::string_view path);
  bool Exists(std::string_view path) const;
  std::filesystem::path FileOf(std::string_view path) const;
  const std::filesystem::path& root() const { return root_; }

  // The running game's resources.
  static ResourcePtr Load(std::string_view path);

  // What a loader makes of a resource (a clip), made once and kept for the run
  // like the tree, so every user of the path shares one object of type T.
  // make() throws as the loader does; nothing is kept then.
  template <class T, class Make>
  std::shared_ptr<const T> Made(std::string_view path, Make make);

 private:
  struct MadeObject {
    std::type_index type;
    std::shared_ptr<const void> object;
  };
  std::filesystem::path root_;
  std::map<std::string, ResourcePtr, std::less<>> cache_;
  std::map<std::string, MadeObject, std::less<>> made_;
};

template <class T, class Make>
std::shared_ptr<const T> Resources::Made(std::string_view path, Make make) {
  auto it = made_.find(path);
  if (it != made_.end() && it->second.type == std::type_index(typeid(T))) {
    return std::static_pointer_cast<const T>(it->second.object);
  }
  std::shared_ptr<const T> object = make();
  if (it == made_.end()) made_.emplace(std::string(path), MadeObject{std::type_index(typeid(T)), object});
  return object;
}

}  // namespace engine
