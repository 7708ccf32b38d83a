/*
 * Turns the command line into values, with every failure thrown as a UsageError. The typed readers
 * build on value(), so a missing value is reported the same way for text, whole numbers and
 * decimals. ParseArgs takes the common options itself, offers the others to the verb's callback,
 * and loads the services settings once the arguments are used up.
 */
#include "app/cli.h"

#include <charconv>

#include "engine/prefs.h"

namespace app {

std::string ArgReader::value(const std::string& option) {
  if (done()) throw UsageError(option + " needs a value");
  return next();
}

long long ArgReader::integer(const std::string& option, long long min, long long max) {
  std::string v = value(option);
  long long out = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // Requires the whole text to be the number: for "12x" the parse succeeds but p stops at the x,
  // and a value too big for long long sets ec.
  if (ec != std::errc() || p != v.data() + v.size()) throw UsageError(option + ": '" + v + "' is not a whole number");
  if (out < min || out > max) {
    throw UsageError(option + ": " + v + " is outside " + std::to_string(min) + " to " + std::to_string(max));
  }
  return out;
}

double ArgReader::number(const std::string& option, double min, double max) {
  std::string v = value(option);
  size_t used = 0;
  double out = 0;
  try {
    out = std::stod(v, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // "1.5x" gives used 3 against a size of 4. Empty text needs its own test, since used and size
  // are then both 0.
  if (used != v.size() || v.empty()) throw UsageError(option + ": '" + v + "' is not a number");
  if (out < min || out > max) throw UsageError(option + ": " + v + " is out of range");
  return out;
}

CommonOptions ParseArgs(ArgReader& args, const std::function<bool(const std::string&, ArgReader&)>& onOption) {
  CommonOptions o;
  o.dataDir = engine::DefaultDataDir();
  while (!args.done()) {
    std::string a = args.next();
    if (a == "--data-dir") {
      o.dataDir = args.value(a);
    } else if (a == "--content-dir") {
      o.contentDir = args.value(a);
    } else if (a == "--services") {
      o.servicesFile = args.value(a);
    } else if (a == "--ads-profile") {
      o.adsProfile = args.value(a);
    } else if (a == "--seed") {
      o.seed = static_cast<uint64_t>(args.integer(a, 0, INT64_MAX));
    } else if (!onOption || !onOption(a, args)) {
      throw UsageError("unknown argument '" + a + "'");
    }
  }
  // Waits until the loop is over, so `--content-dir` sets the default file wherever it stands on
  // the command line.
  if (o.servicesFile.empty()) {
    o.servicesFile = (o.contentDir.empty() ? std::filesystem::path(TETHERLINE_CONTENT_DIR) : o.contentDir) / "services.json";
  }
  try {
    o.services = services::LoadServicesSettings(o.servicesFile);
  } catch (const services::ServicesSettingsError& e) {
    throw UsageError(e.what());
  }
  // Comes after the load, which replaces o.services as a whole and would wipe out the override.
  if (!o.adsProfile.empty()) {
    auto profile = services::ParseAdsProfile(o.adsProfile);
    if (!profile) throw UsageError("--ads-profile: '" + o.adsProfile + "' is not an ads profile");
    o.services.ads.profile = *profile;
  }
  return o;
}

}  // namespace app
