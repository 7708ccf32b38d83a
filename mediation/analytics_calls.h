#pragma once
// The start-up sequence's and the consent handler's calls into analytics, in
// one place: the consent values, the consent hand-over, error events and the
// game-analytics configuration print. Main thread.
#include <string>

namespace TarnwickMediation::AnalyticsCalls {

void SetConsentParameters(int gdpr_region, char personalized_ads);
void ConsentCallBack();
void SendErrorsEvent(const std::string& error);
void PrintGAConfigValues();

}  // namespace TarnwickMediation::AnalyticsCalls
