// `tetherline events`: prints what the analytics stand-ins recorded in the
// local event store of the data folder, oldest first, optionally filtered.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "app/cli.h"
#include "app/verbs.h"
#include "services/event_store.h"

namespace {

// "2027-01-01T00:00:06.250Z" for seconds since the epoch.
std::string IsoTime(double seconds) {
  // Floor, not truncation, keeps the fraction from going negative for times before the epoch:
  // -0.25 gives second -1 and 750 ms.
  double whole = std::floor(seconds);
  auto t = static_cast<std::time_t>(whole);
  int millis = static_cast<int>(std::lround((seconds - whole) * 1000));
  // Rounding can reach a full second: 5.9996 leaves 999.6 ms, which rounds to 1000. It is carried
  // into the next second, as three digits cannot hold it.
  if (millis == 1000) {
    ++t;
    millis = 0;
  }
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return buf;
}

// --since: seconds since the epoch, or a UTC date and time (2027-01-01T00:00:05Z; the Z and seconds optional).
double ParseSince(const std::string& text) {
  size_t used = 0;
  try {
    double v = std::stod(text, &used);
    // A date also starts with digits, so stod reads 2027 from "2027-01-01T00:00" and stops after 4
    // characters. Only text that is used up to its end counts as seconds; "inf" and "nan" parse
    // but are turned down here, then fail as dates too.
    if (used == text.size() && std::isfinite(v)) return v;
  } catch (const std::exception&) {
  }
  std::tm tm{};
  int sec = 0;
  char tail[8] = {};
  // The last field catches whatever follows the seconds; its limit of 7 characters leaves room for
  // the terminator in tail.
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%7s", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                      &tm.tm_min, &sec, tail);
  // Six fields mean the text ended with the seconds, and a seventh must be exactly "Z", so an
  // offset such as "+01:00" is refused.
  bool zulu = n == 6 || (n == 7 && std::string(tail) == "Z");
  // Without seconds, just the 16 characters of a form like "2027-01-01T00:00" are accepted; the
  // length check rules out trailing text that sscanf would not report.
  if (n == 5 && text.size() == 16) zulu = true;
  if (!zulu || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
      tm.tm_min > 59 || sec > 60) {
    throw app::UsageError("--since: '" + text + "' is neither seconds since the epoch nor a UTC time like 2027-01-01T00:00:05Z");
  }
  // std::tm counts years from 1900 and months from 0, so January 2027 becomes 127 and 0. The range
  // checks above need the numbers as typed, so this follows them.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_sec = sec;
  // timegm reads the fields as UTC; mktime would apply the machine's time zone and shift the
  // filter.
  return static_cast<double>(timegm(&tm));
}

// The callback fills filter and asJson while ParseArgs walks the arguments, so the store is read
// after the last option. ParseArgs loads the services settings as well, which means a bad settings
// file stops this verb although it uses nothing from them.
int RunEventsVerb(int argc, char** argv) {
  services::EventFilter filter;
  bool asJson = false;
  app::ArgReader args(argc, argv, 1);
  app::CommonOptions common = app::ParseArgs(args, [&](const std::string& a, app::ArgReader& r) {
    if (a == "--service") {
      filter.service = r.value(a);
    } else if (a == "--name") {
      filter.name = r.value(a);
    } else if (a == "--since") {
      filter.since = ParseSince(r.value(a));
    } else if (a == "--json") {
      asJson = true;
    } else {
      return false;
    }
    return true;
  });
  auto records = services::EventStore::Read(common.dataDir / services::EventStore::kFileName, filter);
  for (const services::EventRecord& e : records) {
    if (asJson) {
      // The last argument turns off exceptions: text that is not JSON yields a discarded value,
      // and the record is then printed with its params as a plain string.
      nlohmann::ordered_json params = nlohmann::ordered_json::parse(e.params, nullptr, false);
      if (params.is_discarded()) params = e.params;  // kept as the service received it
      nlohmann::ordered_json line{{"id", e.id}, {"time", e.time}, {"iso", IsoTime(e.time)}, {"service", e.service},
                                  {"name", e.name}, {"params", params}};
      // Bytes that are not valid UTF-8 are replaced; with the default handler dump would throw and
      // end the listing at that record.
      std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    } else {
      std::printf("%s  %-14s  %-20s  %s\n", IsoTime(e.time).c_str(), e.service.c_str(), e.name.c_str(), e.params.c_str());
    }
  }
  return 0;
}

app::VerbRegistration events({"events", "prints the analytics events recorded in the data folder's event store",
                              "[--data-dir DIR] [--service S] [--name N] [--since T] [--json]", RunEventsVerb});

}  // namespace
