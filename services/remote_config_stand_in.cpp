/*
 * Plays a remote configuration server from a local file, with chosen outcomes and delays. Callers
 * post jobs to the service thread, which does the work, updates the shared state under the mutex
 * and then calls back. Values pass through two stages: Fetch stores what it read in fetched_, and
 * only Activate makes it visible to GetValue. Defaults are kept apart and answer for keys the
 * active set lacks.
 */
#include "services/remote_config_stand_in.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace services {

RemoteConfigStandIn::RemoteConfigStandIn(RemoteConfigSettings settings, ServiceClock& clock, uint64_t seed,
                                         std::function<double()> wallClock)
    : settings_(std::move(settings)), random_(seed), wallClock_(std::move(wallClock)), thread_("remote config", clock) {}

// Takes the lock itself, so it must not be called with mutex_ held.
double RemoteConfigStandIn::NextLatency() {
  std::lock_guard lock(mutex_);
  return settings_.latency.min + (settings_.latency.max - settings_.latency.min) * random_.Value();
}

void RemoteConfigStandIn::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  // A name in the settings that matches no status is reported as UnavailableOther.
  DependencyStatus status = ParseDependencyStatus(settings_.dependencies).value_or(DependencyStatus::UnavailableOther);
  thread_.Post(NextLatency(), [done = std::move(done), status] { done(status); });
}

void RemoteConfigStandIn::SetAnalyticsCollectionEnabled(bool on) {
  std::lock_guard lock(mutex_);
  analytics_ = on;
}

bool RemoteConfigStandIn::analyticsCollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return analytics_;
}

int RemoteConfigStandIn::fetchCount() const {
  std::lock_guard lock(mutex_);
  return fetches_;
}

void RemoteConfigStandIn::SetDefaults(std::vector<std::pair<std::string, ConfigValue>> defaults,
                                      std::function<void()> done) {
  // Merges into the defaults already held: a repeated key takes the newest value and other keys
  // stay. The source is overwritten with Default whatever the caller put there.
  thread_.Post(NextLatency(), [this, defaults = std::move(defaults), done = std::move(done)]() mutable {
    {
      std::lock_guard lock(mutex_);
      for (auto& [k, v] : defaults) {
        v.source = ConfigValue::Source::Default;
        defaults_[k] = std::move(v);
      }
    }
    // Called after the lock is released, so the callback may use GetValue or Info; the mutex is
    // not recursive and would otherwise deadlock.
    done();
  });
}

// One bad entry fails the whole read, though out may already hold earlier keys, so the caller must
// discard it on false.
bool RemoteConfigStandIn::ReadServer(std::map<std::string, ConfigValue>& out, std::string& fault) const {
  const std::filesystem::path& file = settings_.serverFile;
  if (file.empty()) {
    fault = "no server file is set";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  // Opening a directory as a stream can succeed on Linux, hence the separate test.
  if (!in || std::filesystem::is_directory(file)) {
    fault = file.string() + ": cannot read the server file";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Tested before parsing so that a blank file gets a plainer message than a JSON syntax error.
  if (text.str().find_first_not_of(" \t\r\n") == std::string::npos) {
    fault = file.string() + ": the server file is empty";
    return false;
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    fault = file.string() + ": not valid JSON: " + e.what();
    return false;
  }
  if (!j.is_object()) {
    fault = file.string() + ": expected an object of key -> value";
    return false;
  }
  for (auto& [k, v] : j.items()) {
    ConfigValue c;
    c.source = ConfigValue::Source::Remote;
    if (v.is_boolean()) {
      c.value = v.get<bool>();
    } else if (v.is_number_integer()) {
      c.value = v.get<int64_t>();
    } else if (v.is_number()) {
      c.value = v.get<double>();
    } else if (v.is_string()) {
      c.value = v.get<std::string>();
    } else {
      // Null, arrays and nested objects end up here.
      fault = file.string() + ": \"" + k + "\": expected true, false, a number or a text";
      return false;
    }
    out[k] = std::move(c);
  }
  return true;
}

void RemoteConfigStandIn::Fetch(double cacheAgeSeconds, std::function<void()> done) {
  thread_.Post(NextLatency(), [this, done = std::move(done)] {
    std::map<std::string, ConfigValue> values;
    std::string fault;
    const std::string& outcome = settings_.fetch;
    // The file is read before the lock is taken, so slow disk access does not hold up GetValue on
    // other threads. Outcomes other than "success" never touch the file.
    bool read = outcome == "success" && ReadServer(values, fault);
    double now = wallClock_();
    {
      std::lock_guard lock(mutex_);
      ++fetches_;
      info_.failureDetail.clear();
      // Even a pending fetch calls done; the caller learns the state from Info.
      if (outcome == "pending") {
        info_.lastFetchStatus = LastFetchStatus::Pending;
      } else if (outcome == "throttled") {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        // With the clock at 1000 and throttleSeconds at 60, fetches are reported as refused until
        // 1060.
        info_.throttledEndTime = now + settings_.throttleSeconds;
        info_.failureDetail = "the server refuses fetches for " + std::to_string(static_cast<long long>(settings_.throttleSeconds)) + " s";
      } else if (!read) {
        // A failed fetch leaves fetched_ alone, so values from an earlier success can still be
        // activated.
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        info_.failureDetail = outcome == "failed" ? "the server did not answer" : fault;
      } else {
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.fetchTime = now;
        fetched_ = std::move(values);
        hasFetched_ = true;
      }
    }
    done();
  });
}

// Reports a change whenever a fetch has succeeded since the last activation, even if the values
// are equal; a second call without a new fetch gives false.
void RemoteConfigStandIn::Activate(std::function<void(bool)> done) {
  thread_.Post(0, [this, done = std::move(done)] {
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      if (hasFetched_) {
        changed = true;
        // Replaces the whole set, so a key removed from the server file falls back to its default.
        active_ = fetched_;
        hasFetched_ = false;
      }
    }
    done(changed);
  });
}

ConfigInfo RemoteConfigStandIn::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

ConfigValue RemoteConfigStandIn::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  // An unknown key gives an empty value with source Static, which reads as false, 0 or "".
  return {};
}

}  // namespace services
