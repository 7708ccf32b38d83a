/*
 * Builds a small fixed scene that exercises shapes, sprites, text, UI and sound together. The
 * helpers create objects with their common components, and BuildTestScene adjusts what they
 * return. Two components animate from the game clock, and the button and toggle share one audio
 * source through their listeners. Positions and colours must stay in step with the pixel constants
 * in the header.
 */
#include "app/test_scene.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

using namespace engine;

namespace app {

namespace {
// A rope swinging between two points, drawn as a line strip.
struct SwingingRope : Drawable {
  void Draw(Renderer& r) override {
    float t = static_cast<float>(Time::time());
    // The upper end is fixed; the lower end sways between x 0.5 and 2.5, one full swing in about
    // 4.2 seconds.
    Vector2 a{-3.5f, 6}, b{1.5f + std::sin(t * 1.5f), -1};
    Vector2 pts[16];
    for (int i = 0; i < 16; ++i) {
      // Dividing by 15, not 16, puts the last point exactly on b. The sine adds no sag at either
      // end and nearly 1.2 units in the middle.
      float u = i / 15.0f;
      pts[i] = a + (b - a) * u + Vector2(0, -std::sin(u * kPi) * 1.2f);
    }
    r.DrawLineStrip(pts, {0.95f, 0.95f, 0.95f, 1}, 0.08f);
  }
};

// Fills the gauge round and round.
struct GaugeSpinner : Component {
  void Update() override {
    // Starts at 0.3 and gains a quarter per second, so it first wraps to 0 after 2.8 seconds and
    // then every 4.
    if (auto img = GetComponent<Image>()) img->fillAmount = Mathf::Repeat(static_cast<float>(Time::time()) * 0.25f + 0.3f, 1);
  }
};

GameObject& Shape(Runtime& rt, const char* name, ShapeKind kind, Vector2 at, Color color) {
  GameObject& go = rt.CreateObject(name);
  go.transform().SetLocalPosition(Vector3(at));
  auto& s = go.AddComponent<ShapeRenderer>();
  s.shape = kind;
  s.color = color;
  return go;
}

GameObject& UiObject(Runtime& rt, const char* name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& go = rt.CreateObject(name, &parent.transform());
  auto& rt_ = go.AddComponent<RectTransform>();
  // Both anchors on one point make sizeDelta the real size. The title, 150 below the top edge and
  // 180 high, covers 60 to 240, the band the header names.
  rt_.anchorMin = rt_.anchorMax = anchor;
  rt_.anchoredPosition = position;
  rt_.sizeDelta = size;
  return go;
}

Text& Label(Runtime& rt, GameObject& parent, const std::string& s, float size, Color color) {
  GameObject& go = rt.CreateObject("Label", &parent.transform());
  // Fills the parent, so the centred text follows the parent's size.
  go.AddComponent<RectTransform>().Stretch();
  auto& t = go.AddComponent<Text>();
  t.text = s;
  t.fontSize = size;
  t.color = color;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}
}  // namespace

void BuildTestScene(Runtime& rt) {
  using namespace test_scene;
  rt.BeginBuild();
  GameObject& cam = rt.CreateObject("Main Camera");
  cam.transform().SetLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  // Half the visible height: 2340 pixels show 20 units, 117 pixels each. The ball at (-2.5, 2)
  // thus lands near pixel (248, 936), as kBallPixel expects.
  camera.orthographicSize = 10;
  camera.backgroundColor = kBackground;

  // At that scale 1080 pixels show about 9.23 units, so a width of 9.4 reaches past both sides.
  Shape(rt, "Ground", ShapeKind::Rectangle, {0, -8}, kGround).GetComponent<ShapeRenderer>()->size = {9.4f, 2};
  auto ball = Shape(rt, "Ball", ShapeKind::Circle, {-2.5f, 2}, kBall).GetComponent<ShapeRenderer>();
  ball->radius = 1.2f;
  ball->outlineWidth = 0.12f;
  GameObject& body = Shape(rt, "Capsule", ShapeKind::Capsule, {2.5f, 2}, {0.25f, 0.45f, 0.9f, 1});
  body.transform().SetLocalEulerAngles({0, 0, 20});
  body.GetComponent<ShapeRenderer>()->size = {1.2f, 3};
  auto rock = Shape(rt, "Rock", ShapeKind::Polygon, {0, -3}, {0.85f, 0.8f, 0.3f, 1}).GetComponent<ShapeRenderer>();
  rock->points = {{-1.2f, -0.8f}, {1.1f, -0.9f}, {1.4f, 0.4f}, {0.1f, 1.2f}, {-1.3f, 0.5f}};
  rock->outlineWidth = 0.08f;
  // The rope crosses the ball: at time 0 its point a third of the way down is about (-1.83, 2.63),
  // inside the ball's radius. Hence a sorting layer of its own.
  rt.CreateObject("Rope").AddComponent<SwingingRope>().sortingLayer = 1;
  GameObject& crate = rt.CreateObject("Crate");
  // Half the crate's 1.6 height below -6.2 is -7, the top of the ground, so it appears to stand
  // there.
  crate.transform().SetLocalPosition({2.5f, -6.2f, 0});
  auto& sprite = crate.AddComponent<SpriteRenderer>();
  sprite.sprite = LoadSprite("sprites/crate");
  sprite.size = {1.6f, 1.6f};

  GameObject& canvasObject = rt.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  auto& sound = canvasObject.AddComponent<AudioSource>();
  sound.clip = LoadAudioClip("sounds/sfx_click");

  GameObject& title = UiObject(rt, "Title", canvasObject, {0.5f, 1}, {0, -150}, {1000, 180});
  Label(rt, title, "TETHERLINE", 110, Color::white());

  GameObject& gauge = UiObject(rt, "Gauge", canvasObject, {1, 1}, {-130, -400}, {160, 160});
  auto& ring = gauge.AddComponent<Image>();
  ring.sprite = LoadSprite("sprites/disc");
  ring.color = {0.4f, 0.8f, 1, 1};
  ring.type = ImageType::Filled;
  ring.fillMethod = FillMethod::Radial360;
  ring.fillOrigin = 2;
  gauge.AddComponent<GaugeSpinner>();

  GameObject& button = UiObject(rt, "Button", canvasObject, {0.5f, 0}, {0, 300}, {600, 180});
  button.AddComponent<Image>().color = kButton;
  auto& clicks = button.AddComponent<Button>();
  Text& buttonLabel = Label(rt, button, "TAP ME", 64, {0.15f, 0.1f, 0.05f, 1});
  Ref<Text> labelRef = buttonLabel.ref<Text>();
  Ref<AudioSource> soundRef = sound.ref<AudioSource>();
  // The count lives in the listener, so each built scene starts again at "TAPPED 1". Label and
  // sound are held as Refs and tested on each click, because the listener runs long after this
  // function's references are gone.
  clicks.onClick.AddListener([labelRef, soundRef, count = 0]() mutable {
    ++count;
    if (labelRef) labelRef->text = "TAPPED " + std::to_string(count);
    if (soundRef) soundRef->PlayOneShot(soundRef->clip);
  });

  GameObject& toggleObject = UiObject(rt, "Sound Toggle", canvasObject, {0, 0}, {150, 560}, {120, 120});
  toggleObject.AddComponent<Image>().color = {0.9f, 0.9f, 0.9f, 1};
  GameObject& check = UiObject(rt, "Check", toggleObject, {0.5f, 0.5f}, {0, 0}, {80, 80});
  auto& checkImage = check.AddComponent<Image>();
  checkImage.color = {0.2f, 0.7f, 0.3f, 1};
  // Keeps the check mark out of hit testing, so a tap on it reaches the toggle's own image behind
  // it.
  checkImage.raycastTarget = false;
  auto& toggle = toggleObject.AddComponent<Toggle>();
  toggle.graphic = checkImage.ref<Graphic>();
  // Centred 130 to the right of the box's edge and 200 wide, so the left-aligned text starts 30
  // from the box.
  GameObject& toggleText = UiObject(rt, "Sound Label", toggleObject, {1, 0.5f}, {130, 0}, {200, 100});
  Label(rt, toggleText, "Sound", 56, Color::white()).alignment = TextAnchor::MiddleLeft;
  toggle.onValueChanged.AddListener([soundRef](bool on) {
    if (soundRef) soundRef->mute = !on;
  });
  rt.EndBuild();
}

}  // namespace app
