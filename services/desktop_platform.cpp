/*
 * Carries out the platform calls on a desktop: toasts and alerts are built as UI objects, while
 * the remaining calls use the settings, the machine's network interfaces or xdg-open. A toast
 * removes itself through a timer component; an alert pauses the application and the world, and its
 * button listener undoes both. Actions without a picture are reported through Action. The
 * interface check is cached in the object between calls to IsReachable.
 */
#include "services/desktop_platform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "services/overlay_ui.h"

extern char** environ;

namespace services {

namespace {

using namespace engine;

const Color kPanel{0.13f, 0.15f, 0.20f, 1};
const Color kButton{0.95f, 0.55f, 0.15f, 1};

// Removes its object after a while of real time, whatever the time scale.
struct RemoveAfterRealTime : Component {
  float seconds = DesktopPlatform::kToastSeconds;
  void Update() override {
    seconds -= runtime().time().unscaledDeltaTime;
    if (seconds <= 0) runtime().Destroy(gameObject());
  }
};

using overlay::Box;
using overlay::Label;

}  // namespace

void DesktopPlatform::ShowToast(const std::string& message) {
  GameObject& canvas = overlay::Canvas(rt_, "Toast");
  canvas.AddComponent<RemoveAfterRealTime>();
  GameObject& box = Box(rt_, "Toast Box", canvas, {0.5f, 0}, {0, 360}, {900, 140});
  auto& bg = box.AddComponent<Image>();
  bg.color = {0.05f, 0.05f, 0.05f, 0.85f};
  bg.raycastTarget = false;  // a toast never takes a press
  Label(rt_, box, {0, 0}, {860, 120}, message, 52);
}

void DesktopPlatform::ShowAlert(const std::string& title, const std::string& message, const std::string& button,
                                std::function<void()> onButton) {
  rt_.SetApplicationPaused(true);
  rt_.PauseWorld(true);
  GameObject& canvas = overlay::Canvas(rt_, "Alert Dialog");
  GameObject& dim = Box(rt_, "Dim", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  dim.GetComponent<RectTransform>()->Stretch();
  dim.AddComponent<Image>().color = {0, 0, 0, 0.6f};  // catches every press outside the button
  GameObject& panel = Box(rt_, "Panel", canvas, {0.5f, 0.5f}, {0, 0}, {940, 720});
  panel.AddComponent<Image>().color = kPanel;
  Label(rt_, panel, {0, 250}, {880, 110}, title, 64);
  std::vector<std::string> lines = overlay::Wrap(message, 30);
  // Lines go down 70 units each: y is 110, 40, -30. The 70.0f keeps this in float; with whole
  // numbers the unsigned i would wrap instead of going below zero.
  for (size_t i = 0; i < lines.size(); ++i) Label(rt_, panel, {0, 110 - 70.0f * i}, {880, 70}, lines[i], 46);
  GameObject& ok = Box(rt_, "Button", panel, {0.5f, 0.5f}, {0, -240}, {420, 150});
  ok.AddComponent<Image>().color = kButton;
  Label(rt_, ok, {0, 0}, {400, 130}, button, 60).color = {0.15f, 0.1f, 0.05f, 1};
  Ref<GameObject> canvasRef = canvas.ref();
  Runtime* rt = &rt_;
  // The listener runs after ShowAlert has returned, so it holds copies and a Ref, which it tests
  // before destroying the canvas. The two pauses are undone in reverse order, after onButton.
  ok.AddComponent<Button>().onClick.AddListener([rt, canvasRef, onButton] {
    if (canvasRef) rt->Destroy(*canvasRef);
    if (onButton) onButton();
    rt->PauseWorld(false);
    rt->SetApplicationPaused(false);
  });
}

void DesktopPlatform::Action(const std::string& what) {
  if (onAction) {
    onAction(what);
  } else {
    std::fprintf(stderr, "platform: %s\n", what.c_str());
  }
}

void DesktopPlatform::OpenNetworkSettings() { Action("open the network settings"); }

std::string DesktopPlatform::AdvertisingId() {
  if (settings_.advertisingId.empty()) throw std::runtime_error("this device has no advertising id (device.advertisingId is empty)");
  return settings_.advertisingId;
}

// Any setting other than on or off asks the interfaces. interfacesChecked_ forces the first check,
// whatever the clock reads; after a check at 10.0 s, a call at 10.8 s gets the cached result and
// one at 11.2 s asks again.
bool DesktopPlatform::IsReachable() {
  if (settings_.reachability == "on") return true;
  if (settings_.reachability == "off") return false;
  auto now = std::chrono::steady_clock::now();
  // The interfaces change rarely; asking once a second is plenty.
  if (!interfacesChecked_ || now - interfacesCheckedAt_ > std::chrono::seconds(1)) {
    interfacesUp_ = AnyNetworkInterfaceUp();
    interfacesCheckedAt_ = now;
    interfacesChecked_ = true;
  }
  return interfacesUp_;
}

void DesktopPlatform::OpenAddress(const std::string& address) {
  bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
  for (char c : address) {
    // The cast matters for UTF-8: bytes from 0x80 up are negative where char is signed and would
    // be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) web = false;  // no spaces or control characters
  }
  // Refused before the opening check, so a bad address throws in headless runs too. The required
  // prefix also means xdg-open cannot take the address for an option.
  if (!web) throw std::runtime_error("not a web address: '" + address + "'");
  if (!allowOpeningAddresses || !rt_.GetSystem<UISystem>().inPlayerClick()) {
    Action("open " + address + " (not opened here)");
    return;
  }
  Action("open " + address);
  // No shell: the address is one argument of xdg-open.
  const char* argv[] = {"xdg-open", address.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    throw std::runtime_error("cannot start xdg-open to open " + address);
  }
  // xdg-open hands over to the browser and ends; reap it without waiting here.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

bool AnyNetworkInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // getifaddrs can list an interface several times, and some entries have no address, so
    // ifa_addr is tested before its family is read. Link-layer entries do not count: only IPv4 or
    // IPv6 on a running interface does.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

}  // namespace services
