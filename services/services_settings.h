#pragma once
// The settings of the outside-service stand-ins, read from one JSON file
// (content/services.json by default, `--services FILE` on every verb).
// Every field has a default, so a file need only name what it changes;
// an unknown key, a wrong type or a value out of range is refused with an
// error naming the file and the fault.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace services {

struct ServicesSettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Seconds a stand-in takes to answer: drawn from [min, max] by the
// service's seeded random source.
struct Latency {
  double min = 0.1;
  double max = 0.5;
};

struct RemoteConfigSettings {
  // The "server": a JSON object of key -> value. Relative paths are read
  // from the settings file's folder. Empty: no server is reachable.
  std::filesystem::path serverFile;
  // What the dependency check reports: "Available" or one of the
  // unavailable states (see RemoteConfig's DependencyStatus).
  std::string dependencies = "Available";
  // How fetches end: "success", "throttled", "failed" or "pending".
  std::string fetch = "success";
  double throttleSeconds = 3600;  // how long a throttled fetch is refused
  Latency latency;
};

struct DeviceSettings {
  // Whether the device reaches a network: "on", "off", or "interfaces" (the
  // machine's own network interfaces decide).
  std::string reachability = "interfaces";
  std::string advertisingId;  // empty: unavailable, as on a device without one
  std::string pingAddress = "8.8.8.8";  // IPv4; pinged only when a caller asks
  int pingFallbackPort = 53;  // TCP port tried when no ICMP socket may be opened
};

struct ServicesSettings {
  std::filesystem::path file;  // where these came from; empty: built-in defaults
  RemoteConfigSettings remoteConfig;
  DeviceSettings device;
};

// Throws ServicesSettingsError naming the file and the fault.
ServicesSettings LoadServicesSettings(const std::filesystem::path& file);

}  // namespace services
