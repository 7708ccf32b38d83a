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
#include <vector>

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
  std::string deviceId = "8F3A61C0D24B4E9F";  // the device's unique identifier (consent test devices name it)
};

// The consent SDK stand-in: where the device is, what its calls answer, and
// (headless, where nobody clicks) what the player answers on the form.
struct ConsentSettings {
  std::string region = "EEA";  // "EEA" (the form is required) or "outside"
  bool formAvailable = true;
  std::string update = "success";    // the information update: "success" or "error"
  std::string loadForm = "success";  // loading the form: "success" or "error"
  // Headless answer: "accept", "reject", "purposes:STRING" (one '0' or '1'
  // per purpose, written as given) or "never" (the form stays up).
  std::string answer = "accept";
  double answerSeconds = 2;  // how long the headless player takes
  Latency latency{0.1, 0.4};
};
// The purpose consents an answer gives, or nothing for "never"; throws
// std::invalid_argument for an answer that is none of the forms above.
std::optional<std::string> ConsentAnswerPurposes(const std::string& answer);

// How the two ad SDK stand-ins behave, for QA:
//   normal          loads fill by fillRate, ads show and close
//   no-fill         every load fails with the no-fill code
//   slow            initialisation and loads answer after slowSeconds
//   never-answers   the SDKs start, but no load ever answers
//   throws-on-show  showing a full-screen ad throws
//   fails-to-show   a full-screen ad reports a failure to show
enum class AdsProfile { Normal, NoFill, Slow, NeverAnswers, ThrowsOnShow, FailsToShow };
std::optional<AdsProfile> ParseAdsProfile(const std::string& name);
const char* AdsProfileName(AdsProfile profile);

// The ad network source's application and unit ids.
struct AdNetworkIds {
  std::string appId = "ca-app-pub-7305118429951667~4120983517";
  std::string appOpen = "ca-app-pub-7305118429951667/2950417763";
  std::string banner = "ca-app-pub-7305118429951667/6031580392";
  std::string squareBanner = "ca-app-pub-7305118429951667/4718498723";
  std::string interstitial = "ca-app-pub-7305118429951667/3405417052";
  std::string splashInterstitial = "ca-app-pub-7305118429951667/8466172046";
  std::string rewarded = "ca-app-pub-7305118429951667/7153090377";
  std::string rewardedInterstitial = "ca-app-pub-7305118429951667/5840008708";
};
// The ad network's test units, one per format (banners share one, so do the interstitials).
struct AdNetworkTestIds {
  std::string appOpen = "ca-app-pub-0000000000000000/0000000001";
  std::string banner = "ca-app-pub-0000000000000000/0000000002";
  std::string interstitial = "ca-app-pub-0000000000000000/0000000003";
  std::string rewarded = "ca-app-pub-0000000000000000/0000000004";
  std::string rewardedInterstitial = "ca-app-pub-0000000000000000/0000000005";
};
// The mediation account's key and unit ids.
struct MediationIds {
  std::string sdkKey =
      "qT7vXk2Lm9Rb4Np6Wc1Zs8Hd3Gf5Jy0Ae7Ui2Ko9Pl4Mn6Bv1Cx8Tz3Rw5Qe0Yt7Ur2Io9Pa4Sd6Fg1Hj8Kl-_";
  std::string banner = "3fa94c07d12e8b65";
  std::string squareBanner = "ENTER_MREC_AD_UNIT_ID_HERE";
  std::string interstitial = "9b2e61d4a7c03f58";
  std::string rewarded = "c47d0e9a15b26f83";
  std::string rewardedInterstitial;
};

struct AdsSettings {
  AdsProfile profile = AdsProfile::Normal;
  double fillRate = 0.9;  // chance that a load fills, drawn from the SDK's seed
  Latency latency{0.5, 2.0};
  double slowSeconds = 30;  // the "slow" profile's answer time
  double fullScreenSeconds = 5;  // a full-screen ad's countdown
  int deviceMemoryMb = 4096;  // the device's system memory
  AdNetworkIds adNetwork;
  AdNetworkTestIds adNetworkTest;
  MediationIds mediation;
};

// The game-analytics service's configuration, one entry per platform the
// game is built for (the first is this build's).
struct GameAnalyticsSettings {
  std::vector<std::string> platforms{"Android"};
  std::vector<std::string> organizations{"Tarnwick Games"};
  std::vector<std::string> studios{"Tarnwick Mobile"};
  std::vector<std::string> games{"Tetherline"};
  std::vector<std::string> builds{"1.0.0"};
};

struct ServicesSettings {
  std::filesystem::path file;  // where these came from; empty: built-in defaults
  RemoteConfigSettings remoteConfig;
  DeviceSettings device;
  AdsSettings ads;
  GameAnalyticsSettings gameAnalytics;
  ConsentSettings consent;
};

// Throws ServicesSettingsError naming the file and the fault.
ServicesSettings LoadServicesSettings(const std::filesystem::path& file);

}  // namespace services
