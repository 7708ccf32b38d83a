#include "mediation/analytics_calls.h"

#include "engine/runtime.h"
#include "mediation/error_event.h"

namespace TarnwickMediation::AnalyticsCalls {

// Until the analytics manager is part of the build, the consent values and
// the hand-over have nobody to go to, and errors go out on the error channel.
void SetConsentParameters(int, char) {}
void ConsentCallBack() {}
void SendErrorsEvent(const std::string& error) { SendErrorEvent(engine::Runtime::Current(), error); }
void PrintGAConfigValues() {}

}  // namespace TarnwickMediation::AnalyticsCalls
