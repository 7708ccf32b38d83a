/*
 * Pushes pointer events into a running engine and checks who receives them, the screen elements or
 * the game. The fixture holds a canvas plus a component that counts the presses and releases game
 * code sees, so each test can compare clicks with what leaked through. Events are queued first and
 * take effect in the next frame, so a check belongs after a Frame call.
 */
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

using namespace engine;

namespace {
// What the game's own code sees of the pointer.
struct GamePointer : Component {
  // Running totals over the whole test, never reset, so later expectations include earlier taps.
  int downs = 0, ups = 0;
  void Update() override {
    downs += Input::GetMouseButtonDown(0);
    ups += Input::GetMouseButtonUp(0);
  }
};

// The order of the members matters: canvas and game are created through rt, so rt has to be
// declared before them. Both are references to objects that live in the runtime.
struct UiInput : ::testing::Test {
  Runtime rt;
  GameObject& canvas = rt.CreateObject("Canvas");
  GamePointer& game = rt.CreateObject("Game").AddComponent<GamePointer>();
  int clicks = 0;

  UiInput() { canvas.AddComponent<Canvas>(); }

  // With anchors and pivot at zero, r is measured from the lower left corner of the parent, or of
  // the canvas when no parent is given. The Image makes the element something a press can land on.
  GameObject& Element(const char* name, Rect r, GameObject* parent = nullptr) {
    GameObject& go = rt.CreateObject(name, &(parent ? *parent : canvas).transform());
    auto& t = go.AddComponent<RectTransform>();
    t.anchorMin = t.anchorMax = {0, 0};
    t.pivot = {0, 0};
    t.anchoredPosition = r.min();
    t.sizeDelta = r.size();
    go.AddComponent<Image>();
    return go;
  }
  // All buttons made here share one click counter.
  Button& MakeButton(Rect r) {
    auto& b = Element("Button", r).AddComponent<Button>();
    b.onClick.AddListener([this] { ++clicks; });
    return b;
  }
  // Press and release go into separate frames, so the press is fully handled before the release
  // arrives.
  void Tap(Vector2 down, Vector2 up) {
    rt.input().Push({PointerEvent::Kind::Down, down});
    rt.Frame(1.0f / 60);
    rt.input().Push({PointerEvent::Kind::Up, up});
    rt.Frame(1.0f / 60);
  }
  void Tap(Vector2 at) { Tap(at, at); }
};
}  // namespace

TEST_F(UiInput, APressOnAButtonIsTheUisAndClicksItOnRelease) {
  Button& b = MakeButton({100, 100, 200, 80});
  rt.Frame(1.0f / 60);
  rt.input().Push({PointerEvent::Kind::Down, {150, 120}});
  rt.Frame(1.0f / 60);
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(clicks, 0);
  rt.input().Push({PointerEvent::Kind::Up, {150, 120}});
  rt.Frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(game.downs, 0);
  EXPECT_EQ(game.ups, 0);
  // A press next to it belongs to the game.
  Tap({350, 120});
  // The tap at x 350 is past the button's right edge at 100 + 200 = 300, so the clicks stay at 1
  // and the game sees both halves.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game.downs, 1);
  EXPECT_EQ(game.ups, 1);
}

TEST_F(UiInput, ReleasingAwayFromTheButtonDoesNotClickButTheGameStillSeesNothing) {
  MakeButton({100, 100, 200, 80});
  // The release lands on empty screen, yet it belongs to a press the UI took, so it is withheld
  // from the game as well.
  Tap({150, 120}, {600, 600});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(game.downs, 0);
  EXPECT_EQ(game.ups, 0);
}

TEST_F(UiInput, TheTopmostElementTakesThePress) {
  MakeButton({100, 100, 200, 80});
  Element("Cover", {0, 0, 400, 150});  // a later sibling lies on top
  // The point lies in both rectangles: the button covers y 100 to 180 and the cover y 0 to 150.
  Tap({150, 120});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(game.downs, 0);  // an image catches presses too
  // A label lets presses through to what lies below.
  canvas.transform().Find("Cover")->gameObject().SetActive(false);
  // Stretched over the whole canvas and created last, the label is above the button at the tapped
  // point.
  GameObject& label = rt.CreateObject("Label", &canvas.transform());
  label.AddComponent<RectTransform>().Stretch();
  label.AddComponent<Text>().text = "hello";
  Tap({150, 120});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, InputGroupsSwitchASubtreeOff) {
  GameObject& panel = Element("Panel", {0, 0, 1080, 600});
  auto& group = panel.AddComponent<CanvasGroup>();
  GameObject& inner = Element("Inner", {100, 100, 200, 80}, &panel);
  auto& b = inner.AddComponent<Button>();
  b.onClick.AddListener([this] { ++clicks; });

  group.interactable = false;  // buttons ignore presses, the panel still catches them
  Tap({150, 120});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(game.downs, 0);
  // The button's own flag was not touched; IsInteractable takes the group above it into account.
  EXPECT_FALSE(b.IsInteractable());

  group.blocksRaycasts = false;  // presses pass through the whole subtree
  Tap({150, 120});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(game.downs, 1);

  group.interactable = group.blocksRaycasts = true;
  Tap({150, 120});
  EXPECT_EQ(clicks, 1);
  // Only the button's own flag is off now. Its image still catches the press, so the game's count
  // stays at 1.
  b.interactable = false;
  Tap({150, 120});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game.downs, 1);
}

TEST_F(UiInput, ATogglesClickFlipsItAndShowsItsCheckMarkOrItsOffLook) {
  GameObject& box = Element("Toggle", {100, 100, 80, 80});
  GameObject& check = Element("Check", {110, 110, 60, 60}, &box);
  GameObject& off = Element("Off", {110, 110, 30, 60}, &box);
  auto& toggle = box.AddComponent<Toggle>();
  toggle.graphic = check.GetComponent<Image>();
  toggle.offGraphic = off.GetComponent<Image>();
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Tap({140, 140});  // on the check mark: its toggle takes the click
  // The first tap turns it off, so a new toggle starts switched on.
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(check.GetComponent<Image>()->enabled());
  EXPECT_TRUE(off.GetComponent<Image>()->enabled());
  Tap({105, 105});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.GetComponent<Image>()->enabled());
  EXPECT_FALSE(off.GetComponent<Image>()->enabled());
  toggle.SetIsOn(true);  // no change, no call
  toggle.SetIsOnWithoutNotify(false);
  // Just the two taps are recorded; neither of the direct calls above reaches the listener.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(UiInput, AButtonsGraphicShowsItsState) {
  Button& b = MakeButton({100, 100, 200, 80});
  auto img = b.GetComponent<Image>();
  rt.Frame(1.0f / 60);
  EXPECT_EQ(img->stateTint, b.normalColor);
  rt.input().Push({PointerEvent::Kind::Down, {150, 120}});
  rt.Frame(1.0f / 60);
  EXPECT_EQ(img->stateTint, b.pressedColor);
  rt.input().Push({PointerEvent::Kind::Up, {150, 120}});
  // The release and the disabling fall into the same frame, and the disabled look has to win.
  b.interactable = false;
  rt.Frame(1.0f / 60);
  EXPECT_EQ(img->stateTint, b.disabledColor);
}

TEST_F(UiInput, APanelFadingOutIsDrawnALittleLongerButNeverPressed) {
  rt.GetSystem<RenderSystem>().DrawHeadless(true);
  // A reference to the backend's frame, so it shows the newest picture after each rt.Frame. The
  // cast relies on the runtime drawing through the null backend.
  auto& frame = static_cast<NullRenderBackend&>(rt.GetSystem<RenderSystem>().renderer().backend()).frame();
  Button& b = MakeButton({100, 100, 200, 80});
  GameObject& panel = b.gameObject();
  GameObject& hidden = Element("Hidden part", {100, 100, 10, 10}, &panel);
  hidden.SetActive(false);
  rt.Frame(1.0f / 60);
  // One image is two triangles, six vertices. The inactive child would add six more if it were
  // drawn.
  ASSERT_EQ(frame.vertices.size(), 6u);  // the button's image alone

  panel.SetActive(false);
  // The panel is already inactive, so from here the canvas alone keeps it on screen, for 0.2 s or
  // 12 frames.
  canvas.GetComponent<Canvas>()->FadeOut(panel, 0.2f);
  float last = 1;
  // Six frames are half the fade. Alpha has to drop in every one of them, the first included, as
  // the comparison starts at 1.
  for (int i = 0; i < 6; ++i) {
    rt.Frame(1.0f / 60);
    ASSERT_EQ(frame.vertices.size(), 6u) << "still drawn, and its own hidden part stays hidden";
    EXPECT_LT(frame.vertices[0].color.a, last);
    last = frame.vertices[0].color.a;
  }
  EXPECT_GT(last, 0);
  // The tap uses frames seven and eight of twelve, so the panel is still fading while it is
  // pressed.
  Tap({150, 120});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(game.downs, 1) << "the press goes through to the game";
  rt.RunFrames(12, 1.0f / 60);
  EXPECT_TRUE(frame.vertices.empty()) << "gone once its time is up";

  panel.SetActive(true);  // shown again, it draws as it is
  rt.Frame(1.0f / 60);
  ASSERT_EQ(frame.vertices.size(), 6u);
  // No rest of the fade may stick to a panel that is shown again.
  EXPECT_EQ(frame.vertices[0].color.a, 1);
}
