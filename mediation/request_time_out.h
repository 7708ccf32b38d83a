#pragma once
// A one-shot countdown in game time: calls back once when its time is up and
// then removes its own object. One that is never started never fires.
#include <functional>
#include <vector>

#include "engine/component.h"

namespace TarnwickMediation {

class RequestTimeOut : public engine::Component {
 public:
  float TimeOut = 0;
  bool StartTime = false;
  std::vector<std::function<void()>> TimerFinished;

  void StartTimer(int _to, std::function<void()> finishedCallBack);
  void DestroyThisTimer();
  void Update() override;
};

}  // namespace TarnwickMediation
