/*
 * Counts down by each frame's game time, then runs the stored callbacks once.
 */
#include "mediation/request_time_out.h"

#include "engine/component_registry.h"
#include "engine/runtime.h"

namespace TarnwickMediation {

void RequestTimeOut::StartTimer(int _to, std::function<void()> finishedCallBack) {
  TimeOut = static_cast<float>(_to);
  StartTime = true;
  TimerFinished.push_back(std::move(finishedCallBack));
  // Added last, so the caller's callback runs while this object still exists.
  TimerFinished.push_back([this] { DestroyThisTimer(); });
}

void RequestTimeOut::DestroyThisTimer() { runtime().Destroy(gameObject()); }

void RequestTimeOut::Update() {
  if (!StartTime) return;
  TimeOut -= runtime().time().deltaTime;
  if (TimeOut > 0) return;
  StartTime = false;
  // Moved to a local first, so a callback that calls StartTimer does not change the list being
  // walked.
  auto finished = std::move(TimerFinished);
  TimerFinished.clear();
  for (auto& f : finished) {
    if (f) f();
  }
}

static engine::Registration<RequestTimeOut> requestTimeOutReg("RequestTimeOut", [](auto&) {});

}  // namespace TarnwickMediation
