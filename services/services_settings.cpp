/*
 * Turns one JSON file into a ServicesSettings. LoadServicesSettings starts from the built-in
 * defaults and walks the parsed tree through nested Reader::Object calls, each given a map from
 * key to handler; a handler checks its value and writes straight into the result. A key absent
 * from the file runs no handler, so its default stays. A value that fails its check throws, so the
 * caller never receives half-read settings. The handlers refer to the Reader and the result, both
 * locals of LoadServicesSettings, and must not be kept beyond that call.
 */
#include "services/services_settings.h"

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "services/ping.h"
#include "services/remote_config.h"

namespace services {

namespace {

using Json = nlohmann::json;

// Checks JSON values and reports faults with the file and the dotted path of the value. It holds
// the path by reference, so the path must outlive it.
struct Reader {
  const std::filesystem::path& file;
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw ServicesSettingsError(file.string() + ": " + where + ": " + what);
  }
  // Calls the handler of each key; any other key is refused.
  void Object(const Json& j, const std::string& where,
              const std::map<std::string, std::function<void(const Json&, const std::string&)>>& keys) const {
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto& [k, v] : j.items()) {
      auto it = keys.find(k);
      // The path grows with the nesting: "fillRate" inside "ads" is reported as "ads.fillRate". At
      // the root, where is empty and the key stands alone without a leading dot.
      std::string at = where.empty() ? k : where + "." + k;
      if (it == keys.end()) Fail(at, "unknown key");
      it->second(v, at);
    }
  }
  std::string Text(const Json& j, const std::string& at) const {
    if (!j.is_string()) Fail(at, "expected a text");
    return j.get<std::string>();
  }
  double Number(const Json& j, const std::string& at, double min, double max) const {
    if (!j.is_number()) Fail(at, "expected a number");
    double v = j.get<double>();
    // Both bounds are allowed. Written as a negated test so that a NaN, which fails both
    // comparisons, would be refused too.
    if (!(v >= min && v <= max)) {
      std::ostringstream range;
      range << "must be between " << min << " and " << max;
      Fail(at, range.str());
    }
    return v;
  }
  // Compares exactly, case included. The list for the error is built while searching, so by the
  // time nothing has matched it holds all the names, as in "'maybe' is not one of on, off,
  // interfaces".
  std::string OneOf(const Json& j, const std::string& at, std::initializer_list<const char*> names) const {
    std::string v = Text(j, at);
    std::string list;
    for (const char* n : names) {
      if (v == n) return v;
      list += (list.empty() ? "" : ", ") + std::string(n);
    }
    Fail(at, "'" + v + "' is not one of " + list);
  }
};

// A handler that reads a list of texts.
std::function<void(const Json&, const std::string&)> TextsInto(const Reader& r, std::vector<std::string>& out) {
  // The handler keeps references to r and out, so both must still exist when Object calls it.
  return [&r, &out](const Json& v, const std::string& a) {
    if (!v.is_array()) r.Fail(a, "expected a list of texts");
    // The file's list replaces the default entries instead of adding to them; an empty array
    // leaves the list empty.
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) out.push_back(r.Text(v[i], a + "[" + std::to_string(i) + "]"));
  };
}

using Handlers = std::map<std::string, std::function<void(const Json&, const std::string&)>>;

// A handler that reads one text field.
std::function<void(const Json&, const std::string&)> TextInto(const Reader& r, std::string& out) {
  return [&r, &out](const Json& v, const std::string& a) { out = r.Text(v, a); };
}

// A template because the latency factory is a lambda, whose type cannot be named in the signature.
// It is passed in so that the ads latency gets the same checks as the others.
template <class LatencyReader>
void ReadAds(const Reader& r, const Json& j, const std::string& at, AdsSettings& ads, LatencyReader& latency) {
  AdNetworkIds& an = ads.adNetwork;
  AdNetworkTestIds& t = ads.adNetworkTest;
  MediationIds& m = ads.mediation;
  r.Object(j, at,
           {{"profile",
             [&](const Json& v, const std::string& a) {
               std::string name = r.Text(v, a);
               // Parsed to the enum here, so a misspelt profile is refused at load with its path,
               // not later when an ad is requested.
               auto p = ParseAdsProfile(name);
               if (!p) r.Fail(a, "'" + name + "' is not an ads profile");
               ads.profile = *p;
             }},
            {"fillRate", [&](const Json& v, const std::string& a) { ads.fillRate = r.Number(v, a, 0, 1); }},
            {"latency", latency(ads.latency)},
            {"slowSeconds", [&](const Json& v, const std::string& a) { ads.slowSeconds = r.Number(v, a, 0, 3600); }},
            {"fullScreenSeconds",
             [&](const Json& v, const std::string& a) { ads.fullScreenSeconds = r.Number(v, a, 0, 600); }},
            {"deviceMemoryMb",
             [&](const Json& v, const std::string& a) {
               // The upper bound of 16777216 keeps the cast within int. A fraction is cut off:
               // 4096.9 becomes 4096.
               ads.deviceMemoryMb = static_cast<int>(r.Number(v, a, 0, 1 << 24));
             }},
            {"adNetwork",
             [&](const Json& v, const std::string& a) {
               // A nested Object call continues the path, so a wrong type here is reported as
               // "ads.adNetwork.banner", for example. Ids are checked only for being texts; an
               // empty one is accepted.
               r.Object(v, a,
                        Handlers{{"appId", TextInto(r, an.appId)},
                                 {"appOpen", TextInto(r, an.appOpen)},
                                 {"banner", TextInto(r, an.banner)},
                                 {"squareBanner", TextInto(r, an.squareBanner)},
                                 {"interstitial", TextInto(r, an.interstitial)},
                                 {"splashInterstitial", TextInto(r, an.splashInterstitial)},
                                 {"rewarded", TextInto(r, an.rewarded)},
                                 {"rewardedInterstitial", TextInto(r, an.rewardedInterstitial)}});
             }},
            {"adNetworkTest",
             [&](const Json& v, const std::string& a) {
               // Takes fewer keys than adNetwork: "appId", "squareBanner" and "splashInterstitial"
               // are refused here as unknown.
               r.Object(v, a,
                        Handlers{{"appOpen", TextInto(r, t.appOpen)},
                                 {"banner", TextInto(r, t.banner)},
                                 {"interstitial", TextInto(r, t.interstitial)},
                                 {"rewarded", TextInto(r, t.rewarded)},
                                 {"rewardedInterstitial", TextInto(r, t.rewardedInterstitial)}});
             }},
            {"mediation", [&](const Json& v, const std::string& a) {
               r.Object(v, a,
                        Handlers{{"sdkKey", TextInto(r, m.sdkKey)},
                                 {"banner", TextInto(r, m.banner)},
                                 {"squareBanner", TextInto(r, m.squareBanner)},
                                 {"interstitial", TextInto(r, m.interstitial)},
                                 {"rewarded", TextInto(r, m.rewarded)},
                                 {"rewardedInterstitial", TextInto(r, m.rewardedInterstitial)}});
             }}});
}

// The order must match the enumerators of AdsProfile, since a position here is cast to the enum
// and back. "slow" is at index 2, which is AdsProfile::Slow. A new profile needs its name at the
// same position as its enumerator, and the array size raised.
constexpr std::array<const char*, 6> kProfileNames{"normal", "no-fill", "slow", "never-answers", "throws-on-show",
                                                   "fails-to-show"};

}  // namespace

std::optional<AdsProfile> ParseAdsProfile(const std::string& name) {
  for (size_t i = 0; i < kProfileNames.size(); ++i) {
    if (name == kProfileNames[i]) return static_cast<AdsProfile>(i);
  }
  return std::nullopt;
}

// The index is not checked, so profile must be one of the named enumerators.
const char* AdsProfileName(AdsProfile profile) { return kProfileNames[static_cast<size_t>(profile)]; }

// Serves both as the conversion of an answer and, in LoadServicesSettings, as its validity check.
// Nothing is returned only for "never"; an answer without any purposes gives an empty string
// instead.
std::optional<std::string> ConsentAnswerPurposes(const std::string& answer) {
  constexpr size_t kPurposes = 11;  // the purposes of the consent framework's current policy
  if (answer == "accept") return std::string(kPurposes, '1');
  if (answer == "reject") return std::string(kPurposes, '0');
  if (answer == "never") return std::nullopt;
  const std::string prefix = "purposes:";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. "purposes:101" gives "101", and "purposes:" alone gives an empty string.
  if (answer.rfind(prefix, 0) == 0) {
    // Written as given, odd or not, so the reader's checks can be seen at work;
    // only its size and its printable characters are bounded here.
    std::string purposes = answer.substr(prefix.size());
    if (purposes.size() > 64) throw std::invalid_argument("'" + answer + "': at most 64 purposes");
    for (char ch : purposes) {
      // Bytes above 0x7f are refused whether char is signed or not: as signed they are negative
      // and fall below 0x20, as unsigned they exceed 0x7e.
      if (ch < 0x20 || ch > 0x7e) throw std::invalid_argument("'" + answer + "': purposes are printable characters");
    }
    return purposes;
  }
  throw std::invalid_argument("'" + answer + "' is not accept, reject, never or purposes:STRING");
}

ServicesSettings LoadServicesSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A directory is tested for separately because on some platforms opening one as a stream
  // succeeds and only reading it fails.
  if (!in || std::filesystem::is_directory(file)) {
    throw ServicesSettingsError(file.string() + ": cannot read the services settings file");
  }
  std::stringstream text;
  text << in.rdbuf();
  Json root;
  try {
    root = Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    // Rethrown as the settings error so that callers have one type to catch, with the parser's own
    // message kept for the position of the fault.
    throw ServicesSettingsError(file.string() + ": not valid JSON: " + e.what());
  }
  // Holds all the defaults from here on; the handlers below overwrite only what the file names.
  ServicesSettings s;
  s.file = file;
  Reader r{file};
  const double kLongest = 3600;  // no stand-in takes more than an hour to answer
  // Makes a handler bound to one Latency, so the three sections that have a latency share one
  // check. The inner lambda refers to out, which must therefore be a field of s and not a
  // temporary.
  auto latency = [&](Latency& out) {
    return [&r, &out, kLongest](const Json& j, const std::string& at) {
      if (!j.is_array() || j.size() != 2) r.Fail(at, "expected [min, max] in seconds");
      out.min = r.Number(j[0], at + "[0]", 0, kLongest);
      out.max = r.Number(j[1], at + "[1]", 0, kLongest);
      // Equal bounds are allowed and give a fixed latency: [1, 1] passes, while [2, 0.5] is
      // refused.
      if (out.max < out.min) r.Fail(at, "max is below min");
    };
  };
  RemoteConfigSettings& rc = s.remoteConfig;
  DeviceSettings& dev = s.device;
  GameAnalyticsSettings& ga = s.gameAnalytics;
  // The handler maps are temporaries that live until this call returns, which is long enough
  // because Object runs the handlers before returning. The root itself must be an object too.
  r.Object(root, "",
           {{"remoteConfig",
             [&](const Json& j, const std::string& at) {
               r.Object(j, at,
                        {{"serverFile",
                          [&](const Json& v, const std::string& a) {
                            std::filesystem::path p = r.Text(v, a);
                            // With the settings in content/services.json, "server.json" becomes
                            // content/server.json, whatever the working directory. An empty path
                            // is left alone, because joining it would give the folder and lose the
                            // meaning of "no server".
                            rc.serverFile = p.empty() || p.is_absolute() ? p : file.parent_path() / p;
                          }},
                         {"dependencies",
                          [&](const Json& v, const std::string& a) {
                            std::string name = r.Text(v, a);
                            // Parsed only as a check; the setting keeps the text.
                            if (!ParseDependencyStatus(name)) r.Fail(a, "'" + name + "' is not a dependency status");
                            rc.dependencies = name;
                          }},
                         {"fetch",
                          [&](const Json& v, const std::string& a) {
                            rc.fetch = r.OneOf(v, a, {"success", "throttled", "failed", "pending"});
                          }},
                         {"throttleSeconds",
                          [&](const Json& v, const std::string& a) { rc.throttleSeconds = r.Number(v, a, 0, 1e7); }},
                         {"latency", latency(rc.latency)}});
             }},
            {"ads", [&](const Json& j, const std::string& at) { ReadAds(r, j, at, s.ads, latency); }},
            {"gameAnalytics",
             [&](const Json& j, const std::string& at) {
               r.Object(j, at,
                        {{"platforms", TextsInto(r, ga.platforms)},
                         {"organizations", TextsInto(r, ga.organizations)},
                         {"studios", TextsInto(r, ga.studios)},
                         {"games", TextsInto(r, ga.games)},
                         {"builds", TextsInto(r, ga.builds)}});
             }},
            {"device", [&](const Json& j, const std::string& at) {
               r.Object(j, at,
                        {{"reachability",
                          [&](const Json& v, const std::string& a) {
                            dev.reachability = r.OneOf(v, a, {"on", "off", "interfaces"});
                          }},
                         {"advertisingId", [&](const Json& v, const std::string& a) { dev.advertisingId = r.Text(v, a); }},
                         {"pingAddress",
                          [&](const Json& v, const std::string& a) {
                            dev.pingAddress = r.Text(v, a);
                            // The value is already stored when it is checked, which does no harm:
                            // Fail throws and s is discarded with it.
                            if (!IsIpv4Address(dev.pingAddress)) r.Fail(a, "'" + dev.pingAddress + "' is not an IPv4 address");
                          }},
                         {"deviceId", [&](const Json& v, const std::string& a) { dev.deviceId = r.Text(v, a); }},
                         {"pingFallbackPort", [&](const Json& v, const std::string& a) {
                            // Port 0 is refused, and the bounds make the cast to int fit; a
                            // fraction is dropped.
                            dev.pingFallbackPort = static_cast<int>(r.Number(v, a, 1, 65535));
                          }}});
             }},
            {"consent", [&](const Json& j, const std::string& at) {
               ConsentSettings& c = s.consent;
               r.Object(j, at,
                        {{"region", [&](const Json& v, const std::string& a) { c.region = r.OneOf(v, a, {"EEA", "outside"}); }},
                         {"formAvailable",
                          [&](const Json& v, const std::string& a) {
                            // Tested before get, which would otherwise throw the JSON library's
                            // own type error without the file or the path. Numbers such as 0 and 1
                            // are not taken as booleans.
                            if (!v.is_boolean()) r.Fail(a, "expected true or false");
                            c.formAvailable = v.get<bool>();
                          }},
                         {"update", [&](const Json& v, const std::string& a) { c.update = r.OneOf(v, a, {"success", "error"}); }},
                         {"loadForm",
                          [&](const Json& v, const std::string& a) { c.loadForm = r.OneOf(v, a, {"success", "error"}); }},
                         {"answer",
                          [&](const Json& v, const std::string& a) {
                            c.answer = r.Text(v, a);
                            try {
                              // Called only for its exception; the purposes are thrown away and
                              // the answer stays as text. This way a bad answer is found at load
                              // instead of when the form is answered.
                              ConsentAnswerPurposes(c.answer);
                            } catch (const std::invalid_argument& e) {
                              // Adds the file and the path to the message and turns it into a
                              // ServicesSettingsError.
                              r.Fail(a, e.what());
                            }
                          }},
                         {"answerSeconds",
                          [&](const Json& v, const std::string& a) { c.answerSeconds = r.Number(v, a, 0, 3600); }},
                         {"latency", latency(c.latency)}});
             }}});
  return s;
}

}  // namespace services
