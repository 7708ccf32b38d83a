#pragma once
// The phone's application-wide shared preferences, as the outside SDKs use
// them: the consent SDK writes the IAB TCF values here and the ad SDKs read
// them back. It is the platform's store, not the game's preference store: a
// small JSON file of its own in the data folder (none: in memory), safe to
// use from any thread. Each write replaces the file whole (a new file renamed
// over the old), so a crash leaves either the old values or the new.
//
// A file that does not read (not JSON, not an object) is moved aside to
// "<file>.bad" at open, so nothing in it is lost, and notice() says so;
// a value of a type the platform does not keep (not an integer or a text)
// is skipped with a notice.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace services {

// A value read as the wrong type, or a file that cannot be written.
struct SharedPreferencesError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SharedPreferences {
 public:
  static constexpr const char* kFileName = "shared_prefs.json";
  // An empty folder keeps the values in memory.
  explicit SharedPreferences(const std::filesystem::path& dataDir);

  // A text, or nothing when the key is absent; throws SharedPreferencesError
  // when the key holds an integer.
  std::optional<std::string> GetString(const std::string& key) const;
  // An integer, or fallback when absent; throws SharedPreferencesError when
  // the key holds a text.
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void Remove(const std::string& key);
  bool Contains(const std::string& key) const;

  // The file's name for messages ("shared_prefs.json"; "shared preferences" in memory).
  std::string name() const;
  // What opening had to do; empty when all went well.
  std::string notice() const;

 private:
  using Value = std::variant<int, std::string>;
  void SaveLocked();

  std::filesystem::path file_;  // empty: in memory
  mutable std::mutex mutex_;    // guards what follows
  std::map<std::string, Value> values_;
  std::string notice_;
};

}  // namespace services
