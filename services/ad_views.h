#pragma once
// AdViews: what the two ad SDK stand-ins put on the screen, drawn with the
// engine's UI over every screen of the game (content/Services/Ad Views.json):
//  - the full-screen ad (interstitial, rewarded, rewarded interstitial,
//    app-open, splash) with its countdown and close button; a rewarded one
//    says that it rewards only when watched to the end;
//  - the simple and the square banner at their anchored or fixed positions.
// While a full-screen ad is up the game is behind another screen, as on a
// phone: the application is told it is paused, the world stops, and the ad
// takes every press; closing the ad resumes the game. The views follow the
// SDKs once a frame, paused frames included. Without views (headless runs)
// the SDKs close their full-screen ads by themselves.
//
// Positions are the SDKs' own: an anchored banner takes its source's
// numbering, looked up in adNetworkAnchors or mediationAnchors (a point of the
// screen as fractions, x right and y up, which is also the banner's pivot); a
// fixed banner sits with its top left corner at (x, y) reference pixels from
// the screen's top left corner. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "services/ad_sdk_stand_in.h"

namespace engine {
class GameObject;
class Text;
class Button;
class Runtime;
}  // namespace engine

namespace services {

class AdViews : public engine::Component {
 public:
  // The full-screen ad and its parts.
  engine::Ref<engine::GameObject> fullScreen;
  engine::Ref<engine::Text> kindLabel;   // what kind of ad this is
  engine::Ref<engine::Text> unitLabel;   // small print: the unit id
  engine::Ref<engine::Text> countdown;   // "Close in 3", then empty
  engine::Ref<engine::GameObject> rewardNote;  // rewarded kinds only: its title and hint
  engine::Ref<engine::Text> rewardTitle;
  engine::Ref<engine::Text> rewardHint;
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<engine::Text> closeLabel;
  std::string rewardInText = "REWARD IN ";  // then the seconds left
  std::string skipHintText = "Skip now and you get nothing";
  std::string rewardEarnedText = "REWARD EARNED";
  std::string collectHintText = "Close the ad to collect it";
  std::string closeText = "CLOSE  \u00d7";
  std::string skipText = "SKIP  \u00d7";
  std::string closeInText = "Close in ";  // then the seconds left
  // The banner views.
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::GameObject> squareBanner;
  engine::Vector2 bannerSize{1080, 168};
  engine::Vector2 squareBannerSize{900, 750};
  // A screen point per anchored position, in each source's numbering.
  std::vector<engine::Vector2> adNetworkAnchors;
  std::vector<engine::Vector2> mediationAnchors;

  void Awake() override;
  void OnDestroy() override;
  // Follows the SDKs: called once a frame by the views' driver.
  void Refresh();
  // The player's close, as the button does it.
  void OnClickClose();

  // The full-screen ad on screen now, and the SDK showing it.
  bool ShowingFullScreen() const { return showingSdk_ != nullptr; }

 private:
  void ShowFullScreen(AdSdkStandIn& sdk, const ShowingAd& ad);
  void HideFullScreen();
  void PlaceBanners();
  void PauseGame(bool on);

  AdSdkStandIn* showingSdk_ = nullptr;
  uint64_t showingAd_ = 0;
  bool pausedWorld_ = false;  // this paused the world (and so resumes it)
};

// Puts the ad SDKs' views on screen for the rest of the run (`play`, and
// `shot --show-ads`): from then on the player closes full-screen ads.
void ShowAdViews(engine::Runtime& rt);

}  // namespace services
