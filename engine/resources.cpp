/*
 * Maps resource paths to JSON files under the root and keeps their parsed trees. Get looks in the
 * cache first, then goes through FileOf, which refuses paths outside the root, and reads and
 * parses the file. Failures along the way become ContentError, and Load does the same on the
 * running game's instance.
 */
#include "engine/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/runtime.h"

namespace engine {

std::filesystem::path Resources::FileOf(std::string_view path) const {
  // Resource paths come from content files: keep them inside the content folder.
  std::filesystem::path rel{std::string(path)};
  if (path.empty() || rel.is_absolute() || rel.has_root_name()) {
    throw ContentError("resource path '" + std::string(path) + "' must be a relative path inside content/");
  }
  for (const auto& part : rel) {
    if (part == "..") throw ContentError("resource path '" + std::string(path) + "' leaves the content folder");
  }
  std::filesystem::path file = root_ / rel;
  // Appended, not swapped for an extension, so "Level 1.5" becomes "Level 1.5.json".
  file += ".json";
  // Links are followed before the check, so none inside content/ can lead out of it.
  std::error_code ec;
  std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
  std::filesystem::path base = std::filesystem::weakly_canonical(root_, ec);
  if (!ec) {
    auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (b != base.end()) throw ContentError("resource path '" + std::string(path) + "' leaves the content folder");
  }
  return file;
}

bool Resources::Exists(std::string_view path) const {
  try {
    return std::filesystem::is_regular_file(FileOf(path));
  } catch (const ContentError&) {
    // A path FileOf refuses counts as absent, so callers can ask about any string.
    return false;
  }
}

ResourcePtr Resources::Get(std::string_view path) {
  // A hit skips the path check: entries are added only after FileOf and the parse have succeeded.
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  std::filesystem::path file = FileOf(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": no such resource '" + std::string(path) + "'");
  std::stringstream text;
  text << in.rdbuf();
  auto res = std::make_shared<Resource>();
  res->path = std::string(path);
  res->file = file;
  try {
    res->data = Json::parse(text.str());
  } catch (const Json::exception& e) {  // parse_error, and out_of_range for a number like 1e400
    throw ContentError(file.string() + ": malformed JSON: " + e.what());
  }
  // Reached only on success, so a file that was missing or malformed is read again on the next
  // call.
  cache_.emplace(std::string(path), res);
  return res;
}

ResourcePtr Resources::Load(std::string_view path) { return Runtime::Current().resources().Get(path); }

}  // namespace engine
