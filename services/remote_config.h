#pragma once
// The remote-configuration service as the mediation layer sees it: check its
// dependencies, register defaults, fetch, activate, read typed values. Every
// asynchronous call answers through its callback on the service's own
// thread; the caller hands the answer to the main thread itself.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace services {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus s);
std::optional<DependencyStatus> ParseDependencyStatus(const std::string& name);

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  double throttledEndTime = 0;  // seconds since the epoch
  double fetchTime = 0;         // seconds since the epoch of the last successful fetch
  std::string failureDetail;    // why the last fetch failed, naming the file (our own addition)
};

// A value as the server or the defaults hold it, read through a typed reader.
// Text that does not read as the asked type gives false or 0.
struct ConfigValue {
  enum class Source { Static, Default, Remote };
  std::variant<std::monostate, bool, double, int64_t, std::string> value;
  Source source = Source::Static;

  bool BooleanValue() const;
  double DoubleValue() const;
  int64_t LongValue() const;
  std::string StringValue() const;
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
  virtual void SetDefaults(std::vector<std::pair<std::string, ConfigValue>> defaults, std::function<void()> done) = 0;
  virtual void Fetch(double cacheAgeSeconds, std::function<void()> done) = 0;
  virtual void Activate(std::function<void(bool changed)> done) = 0;
  virtual ConfigInfo Info() const = 0;
  virtual ConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace services
