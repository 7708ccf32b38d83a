/*
 * Turns dependency statuses into names and back, and reads a stored configuration value as
 * whichever type the caller asks for. Each reader checks which alternative the variant holds and
 * converts it. A value that holds nothing reads as false, 0 or empty text.
 */
#include "services/remote_config.h"

#include <array>
#include <charconv>
#include <cmath>

namespace services {

namespace {
// Indexed by the numeric value of DependencyStatus, so the order must match the enum.
constexpr std::array kStatusNames{"Available",           "UnavailableDisabled",       "UnavailableInvalid",
                                  "UnavailableMissing",  "UnavailablePermission",     "UnavailableUpdaterequired",
                                  "UnavailableUpdating", "UnavailableOther"};

// The whole text must be a number: "1.5" reads as 1.5, but "1.5x" and " 1.5" give nothing.
std::optional<double> TextNumber(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
  size_t i = static_cast<size_t>(s);
  return i < kStatusNames.size() ? kStatusNames[i] : "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(const std::string& name) {
  for (size_t i = 0; i < kStatusNames.size(); ++i) {
    if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
  }
  return std::nullopt;
}

bool ConfigValue::BooleanValue() const {
  if (auto* b = std::get_if<bool>(&value)) return *b;
  if (auto* d = std::get_if<double>(&value)) return *d != 0;
  if (auto* i = std::get_if<int64_t>(&value)) return *i != 0;
  // The match is exact, so "True" or "2" reads as false.
  if (auto* s = std::get_if<std::string>(&value)) return *s == "true" || *s == "1";
  return false;
}

double ConfigValue::DoubleValue() const {
  if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (auto* d = std::get_if<double>(&value)) return *d;
  if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&value)) return TextNumber(*s).value_or(0);
  return 0;
}

int64_t ConfigValue::LongValue() const {
  // Returned directly, because a trip through double would lose digits beyond 2^53.
  if (auto* i = std::get_if<int64_t>(&value)) return *i;
  double d = DoubleValue();
  // Whole part; a number beyond the range reads as 0 rather than overflowing.
  if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return 0;
  // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int64_t>(d);
}

std::string ConfigValue::StringValue() const {
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* d = std::get_if<double>(&value)) {
    char buf[32];
    // Gives the shortest text that reads back as the same double, such as "0.5"; 32 characters are
    // enough for any.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, p);
  }
  if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  return "";
}

}  // namespace services
