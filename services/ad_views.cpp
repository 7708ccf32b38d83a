/*
 * Mirrors the two ad SDKs on the UI by polling them rather than by taking their callbacks.
 * AdViewsDriver calls Refresh each frame; it looks for a showing ad, hands it to ShowFullScreen or
 * clears the last one through HideFullScreen, and then lays out the banners afresh. The pair
 * showingSdk_ and showingAd_ remembers what is drawn, and pausedWorld_ whether the pause in force
 * was made here. Awake has to run before any of this, since it hooks the views to the driver and
 * stops the SDKs closing ads by themselves.
 */
#include "services/ad_views.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/object_tree.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/service_hub.h"

namespace services {

namespace {

// Follows the SDKs once a frame, right after the frame's input (and the UI's
// presses), in paused frames too: a component's Update would stop with the world.
struct AdViewsDriver : engine::System {
  explicit AdViewsDriver(engine::Runtime&) {}
  engine::Ref<AdViews> views;
  void AfterInput() override {
    if (views) views->Refresh();
  }
};

// AdKind has no value for a splash ad, so an interstitial is recognised as one by comparing its
// unit id with the configured splash unit.
const char* KindTitle(const ShowingAd& ad, const AdsSettings& ids) {
  switch (ad.kind) {
    case AdKind::AppOpen: return "APP-OPEN AD";
    case AdKind::Rewarded: return "REWARDED VIDEO";
    case AdKind::RewardedInterstitial: return "REWARDED AD";
    case AdKind::Interstitial: return ad.unitId == ids.adNetwork.splashInterstitial ? "SPLASH AD" : "INTERSTITIAL AD";
    default: return "AD";
  }
}

// Refresh sets the same texts every frame, so a label is written only when its text differs. A
// label that is not set is skipped.
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void AdViews::Awake() {
  auto& driver = runtime().GetSystem<AdViewsDriver>();
  driver.views = ref<AdViews>();
  auto& hub = ServiceHub::Of(runtime());
  // The SDKs close their ads by themselves by default. From here on an ad whose countdown has
  // ended stays up until OnClickClose.
  hub.adNetwork().SetClosesByItself(false);
  hub.adMediation().SetClosesByItself(false);
  if (closeButton) {
    if (auto b = closeButton->GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClickClose(); });
  }
  SetActive(fullScreen, false);
  SetActive(banner, false);
  SetActive(squareBanner, false);
}

void AdViews::OnDestroy() {
  // Never leave the world stopped behind views that are gone (the run may be ending: no hooks).
  if (pausedWorld_) runtime().PauseWorld(false);
}

// The ad network is asked first. If both SDKs show an ad at once, the network's is drawn, and the
// mediation's follows on a later call once the first is gone.
void AdViews::Refresh() {
  auto& hub = ServiceHub::Of(runtime());
  AdSdkStandIn* sdks[] = {&hub.adNetwork(), &hub.adMediation()};
  std::optional<ShowingAd> ad;
  AdSdkStandIn* from = nullptr;
  for (AdSdkStandIn* sdk : sdks) {
    if (ad) break;
    ad = sdk->Showing();
    from = sdk;
  }
  if (ad) {
    ShowFullScreen(*from, *ad);
  } else if (showingSdk_) {
    HideFullScreen();
  }
  PlaceBanners();
}

void AdViews::ShowFullScreen(AdSdkStandIn& sdk, const ShowingAd& ad) {
  // Each SDK numbers its ads from 1 on its own, so ad 1 of one may follow ad 1 of the other. Only
  // the SDK and the number together tell that the ad is new and its labels need setting.
  if (showingSdk_ != &sdk || showingAd_ != ad.ad) {
    showingSdk_ = &sdk;
    showingAd_ = ad.ad;
    SetText(kindLabel, KindTitle(ad, sdk.settings()));
    // Ad network ids are long: their last part tells the units apart.
    SetText(unitLabel, "Ad unit " + ad.unitId.substr(ad.unitId.find_last_of("/~") + 1));
    SetActive(fullScreen, true);
  }
  // The game stays paused while the ad is up, whatever else resumed it.
  if (!runtime().worldPaused()) PauseGame(true);
  // An ad of 3 seconds shown at 10.0 has 2.6 left at 10.4, and rounding up shows 3. At 13.0
  // nothing is left and running turns false. The small threshold keeps a rounding remainder from
  // showing as one more second.
  double left = ad.seconds - (ServiceHub::Of(runtime()).clock().Now() - ad.shownAt);
  bool running = left > 1e-9;
  std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
  SetText(countdown, running && !ad.rewarded ? closeInText + seconds : "");
  SetActive(rewardNote, ad.rewarded);
  if (ad.rewarded) {
    SetText(rewardTitle, running ? rewardInText + seconds : rewardEarnedText);
    SetText(rewardHint, running ? skipHintText : collectHintText);
  }
  // A plain ad may be closed once its countdown has run; a rewarded one at any
  // time, forfeiting the reward before the end.
  SetActive(closeButton, ad.rewarded || !running);
  SetText(closeLabel, ad.rewarded && running ? skipText : closeText);
}

// Lifts the pause only if PauseGame made it. When the world was already paused as the ad came up,
// pausedWorld_ stayed false and that pause outlives the ad.
void AdViews::HideFullScreen() {
  showingSdk_ = nullptr;
  showingAd_ = 0;
  SetActive(fullScreen, false);
  if (pausedWorld_) PauseGame(false);
}

// Refreshes at once, so the views can follow the close without waiting for the driver's next call.
void AdViews::OnClickClose() {
  if (showingSdk_) showingSdk_->CloseShowing();
  Refresh();
}

// pausedWorld_ has to change together with the engine's state, as HideFullScreen and OnDestroy
// decide by it whether there is a pause to lift.
void AdViews::PauseGame(bool on) {
  engine::Runtime& rt = runtime();
  pausedWorld_ = on;
  rt.SetApplicationPaused(on);
  rt.PauseWorld(on);
}

// Works out every placement anew on each call, so a removed banner needs no handling of its own:
// its slot stays unplaced and the last loop hides the view. There is one view per banner kind, and
// the first banner found takes it, the ad network's before the mediation's.
void AdViews::PlaceBanners() {
  auto& hub = ServiceHub::Of(runtime());
  struct Slot {
    AdKind kind;
    const engine::Ref<engine::GameObject>& view;
    engine::Vector2 size;
    bool placed = false;
  } slots[] = {{AdKind::Banner, banner, bannerSize}, {AdKind::SquareBanner, squareBanner, squareBannerSize}};
  struct Source {
    AdSdkStandIn& sdk;
    const std::vector<engine::Vector2>& anchors;
  } sources[] = {{hub.adNetwork(), adNetworkAnchors}, {hub.adMediation(), mediationAnchors}};
  for (Source& source : sources) {
    for (const BannerPlacement& p : source.sdk.Banners()) {
      for (Slot& slot : slots) {
        if (slot.kind != p.kind || slot.placed || !slot.view) continue;
        auto rect = slot.view->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        slot.placed = true;
        if (p.anchor >= 0) {
          // An anchor number beyond the source's list falls back to the middle of the top edge.
          engine::Vector2 at = static_cast<size_t>(p.anchor) < source.anchors.size() ? source.anchors[p.anchor]
                                                                                      : engine::Vector2{0.5f, 1};
          // With anchor and pivot at the same point the banner lies inside the screen: {0.5, 0}
          // puts the middle of its bottom edge on the middle of the screen's bottom edge.
          rect->anchorMin = rect->anchorMax = rect->pivot = at;
          rect->anchoredPosition = {0, 0};
        } else {
          // Fixed positions count y downwards while the UI counts it upwards, hence the sign: (40,
          // 100) becomes {40, -100} from the top left corner.
          rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
          rect->anchoredPosition = {p.x, -p.y};
        }
        rect->sizeDelta = slot.size;
      }
    }
  }
  for (Slot& slot : slots) SetActive(slot.view, slot.placed);
}

// The views are kept across scene loads, because the SDKs no longer close ads by themselves once
// Awake has run.
void ShowAdViews(engine::Runtime& rt) {
  engine::Ref<engine::GameObject> views = engine::Instantiate(engine::Resources::Load("Services/Ad Views"));
  if (views) rt.DontDestroyOnLoad(*views);
}

static engine::Registration<AdViews> adViewsReg("AdViews", [](auto& f) {
  f.Field("fullScreen", &AdViews::fullScreen);
  f.Field("kindLabel", &AdViews::kindLabel);
  f.Field("unitLabel", &AdViews::unitLabel);
  f.Field("countdown", &AdViews::countdown);
  f.Field("rewardNote", &AdViews::rewardNote);
  f.Field("rewardTitle", &AdViews::rewardTitle);
  f.Field("rewardHint", &AdViews::rewardHint);
  f.Field("closeButton", &AdViews::closeButton);
  f.Field("closeLabel", &AdViews::closeLabel);
  f.Field("rewardInText", &AdViews::rewardInText);
  f.Field("skipHintText", &AdViews::skipHintText);
  f.Field("rewardEarnedText", &AdViews::rewardEarnedText);
  f.Field("collectHintText", &AdViews::collectHintText);
  f.Field("closeText", &AdViews::closeText);
  f.Field("skipText", &AdViews::skipText);
  f.Field("closeInText", &AdViews::closeInText);
  f.Field("banner", &AdViews::banner);
  f.Field("squareBanner", &AdViews::squareBanner);
  f.Field("bannerSize", &AdViews::bannerSize);
  f.Field("squareBannerSize", &AdViews::squareBannerSize);
  f.Field("adNetworkAnchors", &AdViews::adNetworkAnchors);
  f.Field("mediationAnchors", &AdViews::mediationAnchors);
});

}  // namespace services
