/*
 * Builds a modal consent form in code and reports the player's choice as a text of '1' and '0',
 * one character per purpose. ShowConsentForm creates a summary pane and a purposes pane together,
 * and the buttons only switch which one is active. The button listeners share one Form, which
 * holds the panes, the toggles and the caller's callback. Accepting, rejecting and saving all end
 * in Form::Answer, which removes the form and calls back once.
 */
#include "services/consent_form_screen.h"

#include <memory>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "services/overlay_ui.h"

namespace services {

// The order matters: the purpose at index i is character i of the answer. A change in the number
// of entries has to be matched in Form::toggles.
const std::array<const char*, 11> kConsentPurposes{
    "Store and access information on the device",
    "Use limited data to select ads",
    "Create profiles for personalised ads",
    "Use profiles to select personalised ads",
    "Create profiles to personalise content",
    "Use profiles to select personalised content",
    "Measure ad performance",
    "Measure content performance",
    "Understand audiences through statistics",
    "Develop and improve services",
    "Use limited data to select content",
};

namespace {

using namespace engine;
using overlay::Box;
using overlay::Label;

// Splits 0xRRGGBB into fractions: 0xf4b41a gives 244, 180 and 26 over 255, about 0.96, 0.71 and
// 0.10.
constexpr Color Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}
// The game's screen colours: the loading screen's panel and bar, the menu's amber buttons.
constexpr Color kFormPanel = Hex(0x141a2a);
constexpr Color kRow = Hex(0x1e2640);
constexpr Color kFrame = Hex(0x2c3550);
constexpr Color kAmber = Hex(0xf4b41a);
constexpr Color kInk = Hex(0x1b1e2b);
constexpr Color kBody = Hex(0xc9d3ea);
constexpr Color kTitle = Color::white();

constexpr const char* kMessage =
    "Tetherline and its ad and analytics partners use data from this device to show ads, measure them and "
    "improve the game. Choose what they may do. Your choice is kept on this device.";

// Owned jointly by the button listeners, so it lives on after ShowConsentForm has returned.
struct Form {
  Runtime* rt = nullptr;
  Ref<GameObject> canvas;
  Ref<GameObject> summary;
  Ref<GameObject> purposes;
  std::array<Ref<Toggle>, 11> toggles;
  std::function<void(const std::string&)> answered;

  // The callback is moved out before it is called, so a second press finds it empty and cannot
  // answer again. The canvas is given up first, which lets the callback open another form.
  void Answer(const std::string& p) {
    if (canvas) rt->Destroy(*canvas);
    canvas = {};
    if (auto done = std::exchange(answered, {})) done(p);
  }
};

Button& AddButton(Runtime& rt, GameObject& parent, const char* name, float y, const std::string& label, Color fill,
                  Color ink) {
  GameObject& go = Box(rt, name, parent, {0.5f, 0.5f}, {0, y}, {760, 150});
  go.AddComponent<Image>().color = fill;
  Label(rt, go, {0, 0}, {740, 130}, label, 60).color = ink;
  return go.AddComponent<Button>();
}

void Title(Runtime& rt, GameObject& parent, float y, const std::string& text) {
  Label(rt, parent, {0, y}, {900, 120}, text, 80).color = kTitle;
  GameObject& rule = Box(rt, "Rule", parent, {0.5f, 0.5f}, {0, y - 80}, {200, 8});
  auto& image = rule.AddComponent<Image>();
  // The rule is decoration only, so it is kept from taking presses.
  image.color = kAmber;
  image.raycastTarget = false;
}

void BuildSummary(Runtime& rt, GameObject& panel, const std::shared_ptr<Form>& form) {
  Title(rt, panel, 560, "YOUR PRIVACY");
  // The message is wrapped at 34 characters and each line gets its own label 68 units below the
  // last, at 400, 332, 264 and so on.
  std::vector<std::string> lines = overlay::Wrap(kMessage, 34);
  for (size_t i = 0; i < lines.size(); ++i) {
    Label(rt, panel, {0, 400 - 68.0f * i}, {900, 68}, lines[i], 44).color = kBody;
  }
  AddButton(rt, panel, "Accept All Button", -260, "ACCEPT ALL", kAmber, kInk).onClick.AddListener([form] {
    form->Answer(std::string(kConsentPurposes.size(), '1'));
  });
  AddButton(rt, panel, "Reject All Button", -440, "REJECT ALL", kFrame, kTitle).onClick.AddListener([form] {
    form->Answer(std::string(kConsentPurposes.size(), '0'));
  });
  // Switching panes answers nothing; the callback waits for one of the three deciding buttons.
  AddButton(rt, panel, "Choose Purposes Button", -620, "CHOOSE PURPOSES", kRow, kAmber).onClick.AddListener([form] {
    form->summary->SetActive(false);
    form->purposes->SetActive(true);
  });
}

void BuildPurposes(Runtime& rt, GameObject& panel, const std::shared_ptr<Form>& form) {
  Title(rt, panel, 900, "CHOOSE PURPOSES");
  // Rows are 112 high and 128 apart, which leaves a gap of 16. The eleventh sits at 740 - 1280 =
  // -540, just above the save button, so another row would need a new layout.
  for (size_t i = 0; i < kConsentPurposes.size(); ++i) {
    std::string name = "Purpose " + std::to_string(i + 1);
    GameObject& row = Box(rt, name.c_str(), panel, {0.5f, 0.5f}, {0, 740 - 128.0f * i}, {900, 112});
    row.AddComponent<Image>().color = kRow;
    GameObject& box = Box(rt, "Switch", row, {0.5f, 0.5f}, {-390, 0}, {80, 80});
    auto& frame = box.AddComponent<Image>();
    frame.color = kFrame;
    // The box and its mark let presses through to the row behind them, which carries the toggle.
    // That makes the whole row the target.
    frame.raycastTarget = false;
    GameObject& mark = Box(rt, "Check", box, {0.5f, 0.5f}, {0, 0}, {52, 52});
    auto& check = mark.AddComponent<Image>();
    check.color = kAmber;
    check.raycastTarget = false;
    std::vector<std::string> lines = overlay::Wrap(std::to_string(i + 1) + ". " + kConsentPurposes[i], 36);
    // One line sits in the middle of the row at 0, and two sit around it at 22 and -22. Purpose
    // texts should therefore fit in two lines of 36 characters.
    float top = lines.size() > 1 ? 22.0f : 0.0f;
    for (size_t l = 0; l < lines.size(); ++l) {
      Text& t = Label(rt, row, {50, top - 44.0f * l}, {740, 50}, lines[l], 38);
      t.alignment = TextAnchor::MiddleLeft;
      t.color = kBody;
    }
    auto& toggle = row.AddComponent<Toggle>();
    toggle.graphic = check.ref<Graphic>();
    // Each purpose starts refused, so saving without touching a row gives eleven '0' characters.
    toggle.SetIsOnWithoutNotify(false);
    form->toggles[i] = toggle.ref<Toggle>();
  }
  AddButton(rt, panel, "Save Choices Button", -740, "SAVE CHOICES", kAmber, kInk).onClick.AddListener([form] {
    std::string p;
    // Characters are added in the order of kConsentPurposes. A toggle that no longer exists counts
    // as refused.
    for (auto& t : form->toggles) p += t && t->isOn() ? '1' : '0';
    form->Answer(p);
  });
  // Going back only hides this pane, so the switches keep their state if the player returns.
  AddButton(rt, panel, "Back Button", -910, "BACK", kFrame, kTitle).onClick.AddListener([form] {
    form->purposes->SetActive(false);
    form->summary->SetActive(true);
  });
}

}  // namespace

// Returns at once, with the form left on screen; the answer comes later through the callback. The
// runtime is kept by pointer and must outlive the form.
void ShowConsentForm(Runtime& rt, std::function<void(const std::string&)> answered) {
  auto form = std::make_shared<Form>();
  form->rt = &rt;
  form->answered = std::move(answered);
  GameObject& canvas = overlay::Canvas(rt, "Consent Form");
  form->canvas = canvas.ref();
  // Created before the panes so that it lies behind them and their buttons stay reachable. Its
  // zero size is replaced by the stretch to the whole canvas.
  GameObject& dim = Box(rt, "Dim", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  dim.GetComponent<RectTransform>()->Stretch();
  dim.AddComponent<Image>().color = {0, 0, 0, 0.7f};  // catches every press outside the form
  GameObject& summary = Box(rt, "Summary", canvas, {0.5f, 0.5f}, {0, 0}, {960, 1500});
  summary.AddComponent<Image>().color = kFormPanel;
  form->summary = summary.ref();
  GameObject& purposes = Box(rt, "Purposes", canvas, {0.5f, 0.5f}, {0, 0}, {960, 2080});
  purposes.AddComponent<Image>().color = kFormPanel;
  form->purposes = purposes.ref();
  BuildSummary(rt, summary, form);
  BuildPurposes(rt, purposes, form);
  purposes.SetActive(false);
}

}  // namespace services
