/*
 * Turns command-line options into the SimOptions of a scripted run. Each Parse is offered one
 * option and returns false when it is not its own, so SimArgs can try the preferences, then
 * consent, then its own list. Malformed values end in UsageError. Finish belongs after the last
 * Parse: it merges what the parsers collected with the common options and reads the input script.
 */
#include "app/sim_options.h"

#include <cmath>

#include "engine/prefs.h"
#include "game/data/game_data.h"

namespace app {

namespace {
template <class T, class Parse>
std::pair<std::string, T> KeyValue(const std::string& option, const std::string& text, Parse parse) {
  size_t eq = text.find('=');
  // The first '=' splits, so "A=b=c" gives key "A" and value "b=c". An empty key is refused here;
  // an empty value goes on to the parser, which decides.
  if (eq == std::string::npos || eq == 0) throw UsageError(option + " takes KEY=VALUE, not '" + text + "'");
  std::string key = text.substr(0, eq), value = text.substr(eq + 1);
  try {
    size_t used = 0;
    T v = parse(value, &used);
    // std::stoi reads "12abc" as 12 with used at 2, so comparing with the full length of 5 rejects
    // it.
    if (used != value.size()) throw std::invalid_argument("trailing text");
    return {key, v};
  } catch (const std::exception&) {
    throw UsageError(option + ": '" + value + "' is not a valid value for " + key);
  }
}
}  // namespace

bool PrefArgs::Parse(const std::string& a, ArgReader& r) {
  if (a == "--fps-overlay") {
    ints.push_back({GameData::FPS_OVERLAY_KEY, 1});  // a stored setting: --set-int FpsOverlay=0 turns it off again
  } else if (a == "--set-int") {
    ints.push_back(KeyValue<int>(a, r.value(a), [](const std::string& s, size_t* u) { return std::stoi(s, u); }));
  } else if (a == "--set-float") {
    floats.push_back(KeyValue<float>(a, r.value(a), [](const std::string& s, size_t* u) {
      float v = std::stof(s, u);
      if (!std::isfinite(v)) throw std::invalid_argument("not finite");  // the store cannot keep it
      return v;
    }));
  } else if (a == "--set-string") {
    // Reporting the whole length as used passes the trailing-text check, so any text is accepted,
    // even an empty value.
    strings.push_back(KeyValue<std::string>(a, r.value(a), [](const std::string& s, size_t* u) {
      *u = s.size();
      return s;
    }));
  } else {
    return false;
  }
  return true;
}

void PrefArgs::Apply(engine::PrefsStore& store) const {
  // The given order holds within each type; across types, ints go in before floats and floats
  // before strings.
  for (auto& [k, v] : ints) store.SetInt(k, v);
  for (auto& [k, v] : floats) store.SetFloat(k, v);
  for (auto& [k, v] : strings) store.SetString(k, v);
}

bool ConsentArgs::Parse(const std::string& a, ArgReader& r) {
  if (a == "--reset-consent") {
    reset = true;
  } else if (a == "--consent") {
    answer = r.value(a);
    try {
      // Called just for its check: the result is dropped, and a bad answer fails while the options
      // are read.
      services::ConsentAnswerPurposes(answer);
    } catch (const std::invalid_argument& e) {
      throw UsageError(std::string("--consent: ") + e.what());
    }
  } else {
    return false;
  }
  return true;
}

void ConsentArgs::Apply(services::ServicesSettings& settings) const {
  if (!answer.empty()) settings.consent.answer = answer;
}

bool SimArgs::Parse(const std::string& a, ArgReader& r) {
  SimOptions& o = options;
  if (prefs.Parse(a, r) || consent.Parse(a, r)) {
    return true;
  } else if (a == "--startup") {
    o.startup = true;
  } else if (a == "--fps") {
    o.fps = static_cast<int>(r.integer(a, 1, 1000));
  } else if (a == "--input") {
    inputFile = r.value(a);
  } else if (a == "--start") {
    o.start = true;
  } else if (a == "--until") {
    std::string u = r.value(a);
    if (!ParseSimUntil(u, o)) throw UsageError("--until takes won, lost, idle, frames:N or time:S, not '" + u + "'");
  } else if (a == "--trace") {
    o.trace = r.value(a);
  } else {
    return false;
  }
  return true;
}

SimOptions SimArgs::Finish(const CommonOptions& common) {
  options.dataDir = common.dataDir;
  options.contentDir = common.contentDir;
  options.seed = common.seed;
  options.services = common.services;
  // Dereferences the services settings, so they must be set by now.
  consent.Apply(*options.services);
  options.resetConsent = consent.reset;
  options.setInts = prefs.ints;
  options.setFloats = prefs.floats;
  options.setStrings = prefs.strings;
  if (!inputFile.empty()) {
    SimInput input = ReadSimInput(inputFile);
    options.input = std::move(input.steps);
    options.frameTimes = std::move(input.frameTimes);
  }
  return options;
}

}  // namespace app
