#pragma once
// The consent form as `play` shows it: a screen over everything else, in the
// game's colours, with three ways out: accept all, reject all, or choose the
// purposes one by one (eleven switches, all off until turned on) and save.
// The answer is one '0' or '1' per purpose, purpose 1 first; the screen
// closes itself before it calls back. Main thread.
#include <array>
#include <functional>
#include <string>

namespace engine {
class Runtime;
}

namespace services {

// The framework's purposes, in their order, as the form names them.
extern const std::array<const char*, 11> kConsentPurposes;

void ShowConsentForm(engine::Runtime& rt, std::function<void(const std::string& purposeConsents)> answered);

}  // namespace services
