#pragma once
// The game's three outside links, opened through the platform (a browser or
// the store). The addresses are scene data.
#include <string>

#include "engine/component.h"
#include "engine/per_runtime.h"
#include "engine/ref.h"

namespace TarnwickMediation {

class GameLinks : public engine::Component {
 public:
  static inline engine::RuntimeInstance<GameLinks> Instance;
  std::string RateUs;
  std::string MoreGames;
  std::string PrivacyPolicy;

  void Awake() override;
  void OpenLink_RateUs() { Open(RateUs); }
  void OpenLink_MoreGames() { Open(MoreGames); }
  void OpenLink_PrivacyPolicy() { Open(PrivacyPolicy); }

 private:
  void Open(const std::string& address);
};

}  // namespace TarnwickMediation
