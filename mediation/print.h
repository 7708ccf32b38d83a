#pragma once
// The ad, analytics and start-up layer's switchable log. A line is its parts
// joined by " : ", written as one line of the engine's log when the switch is
// on: the device services' testing mode until the remote settings are in,
// the remote verbose flag afterwards.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace TarnwickMediation {

struct Print {
  static constexpr const char* sdk = "SDK Initialization";
  static constexpr const char* adstatus = "Ads Status";
  static constexpr const char* adcall = "Ads Call";
  static constexpr const char* servercallback = "Ads Server CallBack";
  static constexpr const char* firebase = "FirebaseTag";
  static constexpr const char* error = "Error In";
  static constexpr const char* analytics = "Analytics Call";
  static constexpr const char* gdpr = "GDPRTAG";
  static constexpr const char* memory = "MemoryTAG";
  static constexpr const char* onpaid = "OnPaidCallbacks";

  static void Message(std::initializer_list<std::string_view> messages);
  static void Message(const std::vector<std::string>& messages);
  // The parts joined as Message writes them.
  static std::string Join(const std::vector<std::string>& messages);
  // Whether Message writes now.
  static bool IsOn();
  // A flag as the log lines write it.
  static const char* Bool(bool b) { return b ? "True" : "False"; }
};

}  // namespace TarnwickMediation
