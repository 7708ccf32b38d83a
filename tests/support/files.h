#pragma once
// Files for tests: a temporary directory that cleans up after itself, a copy of
// the shipped content to damage or extend, and reading a file whole.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

// A new, empty directory under the system's temporary folder, named
// tetherline-<label>-XXXXXX and unique even across test processes running at
// once; removed with everything in it when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& label = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("tetherline-" + label + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory like " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }
  // An empty subdirectory `name`, made afresh (whatever it held is gone).
  std::filesystem::path Fresh(const std::filesystem::path& name) const {
    std::filesystem::path d = path_ / name;
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }

 private:
  std::filesystem::path path_;
};

// A content folder of a test's own, written resource by resource.
class TempContent : public TempDir {
 public:
  explicit TempContent(const std::string& label = "content") : TempDir(label) {}
  // Writes the resource at `resourcePath` ("Levels/Level 1") as its .json file.
  void Write(const std::string& resourcePath, const std::string& text) const {
    std::filesystem::path file = *this / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

// Copies the shipped content folder into `to`, leaving out the top-level
// entries named in `except` (say "Levels", to write levels of one's own).
inline void CopyShippedContent(const std::filesystem::path& to, const std::set<std::string>& except = {}) {
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::directory_iterator(TETHERLINE_CONTENT_DIR)) {
    if (except.count(entry.path().filename().string())) continue;
    std::filesystem::copy(entry.path(), to / entry.path().filename(), std::filesystem::copy_options::recursive);
  }
}

// The whole of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
