#pragma once
// Command-line arguments shared by the verbs: `tetherline VERB [options]`.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/services_settings.h"

namespace app {

// A bad argument: reported with the verb's usage, exit code 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CommonOptions {
  std::filesystem::path dataDir;     // --data-dir (default: the XDG data folder)
  std::filesystem::path contentDir;  // --content-dir (default: the build's content folder)
  uint64_t seed = 1;                 // --seed
  std::string adsProfile;  // --ads-profile: overrides the settings file's
  std::filesystem::path servicesFile;  // --services (default: services.json in the content folder)
  services::ServicesSettings services;  // read from servicesFile
};

// Walks argv: the common options are taken here, the rest goes to onOption
// (which returns false for an option it does not know).
class ArgReader {
 public:
  ArgReader(int argc, char** argv, int first) : args_(argv + first, argv + argc) {}
  bool done() const { return pos_ >= args_.size(); }
  const std::string& peek() const { return args_[pos_]; }
  std::string next() { return args_[pos_++]; }
  std::string value(const std::string& option);  // the value after option
  long long integer(const std::string& option, long long min, long long max);
  double number(const std::string& option, double min, double max);

 private:
  std::vector<std::string> args_;
  size_t pos_ = 0;
};

// Parses every argument and reads the services settings; throws UsageError
// for anything unknown or malformed, a bad settings file included.
CommonOptions ParseArgs(ArgReader& args, const std::function<bool(const std::string&, ArgReader&)>& onOption);

}  // namespace app
