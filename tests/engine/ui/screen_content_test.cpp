/*
 * Builds small screens from JSON and checks what arrives in the live components. The tests cover
 * the fields a designer writes, the error and cleanup when a sprite is missing, and a clip that
 * animates a child element over time. Each test owns a Runtime, which has to exist before
 * InstantiateJson is called and which then steps the frames.
 */
#include <gtest/gtest.h>

#include "engine/object_tree.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/support/engine_checks.h"

using namespace engine;

TEST(ScreenContent, AScreenIsWrittenAsContentWithItsDesignerFields) {
  Runtime rt;
  Json data = Json::parse(R"({
    "name": "Menu", "components": [ { "type": "Canvas", "sortingOrder": 3 } ],
    "children": [
      { "name": "Bar", "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 40] },
          { "type": "Image", "sprite": "sprites/panel", "color": "#ff8000", "imageType": "Filled", "fillMethod": "Radial360",
            "fillOrigin": 2, "fillAmount": 0.25 } ] },
      { "name": "Play", "components": [
          { "type": "RectTransform", "sizeDelta": [300, 120] },
          { "type": "Image" },
          { "type": "Button", "interactable": false, "targetGraphic": "Play" } ],
        "children": [ { "name": "Label", "components": [
          { "type": "Text", "text": "PLAY", "fontSize": 72, "alignment": "MiddleCenter" } ] } ] },
      { "name": "Music", "components": [ { "type": "RectTransform" }, { "type": "Image" },
          { "type": "Toggle", "isOn": false } ] }
    ] })");
  // The first argument is the name that errors report for this content, as the missing-sprite test
  // shows.
  Ref<GameObject> menu = InstantiateJson("Screens/Test", data);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->GetComponent<Canvas>()->sortingOrder, 3);
  GameObject& bar = menu->transform().Find("Bar")->gameObject();
  auto img = bar.GetComponent<Image>();
  ASSERT_TRUE(img->sprite);
  // Reading the width proves that the sprite name led to a loaded picture and not just to a stored
  // string.
  EXPECT_EQ(img->sprite->width, 64);
  EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
  // Pivot and anchors sit on the top edge, so the bar's lower edge is 2340 - 40 = 2300. Its zero
  // width delta keeps the full 1080.
  EXPECT_EQ(bar.GetComponent<RectTransform>()->rect(), (Rect{0, 2300, 1080, 40}));
  auto play = menu->transform().Find("Play")->gameObject().GetComponent<Button>();
  EXPECT_FALSE(play->interactable);
  // The content names an object, and the field must end up holding the Image on that object, here
  // the button's own.
  EXPECT_EQ(play->targetGraphic.get(), play->GetComponent<Image>().get());
  EXPECT_EQ(menu->transform().Find("Play/Label")->gameObject().GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);
  EXPECT_FALSE(menu->transform().Find("Music")->gameObject().GetComponent<Toggle>()->isOn());
}

TEST(ScreenContent, AMissingSpriteIsAnErrorNamingTheFileAndField) {
  Runtime rt;
  Json data = Json::parse(R"({ "name": "Menu", "components": [ { "type": "Image", "sprite": "sprites/nothing" } ] })");
  try {
    InstantiateJson("Screens/Test", data);
    // Reached only if nothing was thrown. FAIL leaves the test at once, so the checks below the
    // catch are skipped then.
    FAIL() << "no error";
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("Screens/Test"), std::string::npos) << m;
    EXPECT_NE(m.find("sprite"), std::string::npos) << m;
    // The content gives the sprite without an extension; the message has to name the file that was
    // looked for.
    EXPECT_NE(m.find("nothing.png"), std::string::npos) << m;
  }
  // Counting after a frame also covers objects whose removal waits until a frame runs.
  rt.Frame(1.0f / 60);
  EXPECT_EQ(rt.objectCount(), 0u);  // nothing of the failed build stays
}

TEST(ScreenContent, ClipsFadeFillAndSlideScreenElements) {
  Runtime rt;
  Json data = Json::parse(R"({
    "name": "Menu", "components": [ { "type": "Canvas" },
      { "type": "Animation", "clips": [ { "name": "Show", "length": 1, "tracks": [
          { "target": "Bar", "property": "color.a", "keys": [[0, 0], [1, 1]] },
          { "target": "Bar", "property": "fill", "keys": [[0, 0], [1, 0.5]] },
          { "target": "Bar", "property": "anchoredPosition.y", "keys": [[0, -300], [1, 0]] } ] } ] } ],
    "children": [ { "name": "Bar", "components": [ { "type": "RectTransform" },
                                                  { "type": "Image", "imageType": "Filled" } ] } ] })");
  Ref<GameObject> menu = InstantiateJson("Screens/Test", data);
  GameObject& bar = menu->transform().Find("Bar")->gameObject();
  // Thirty frames are 0.5 s, half of the clip, so alpha is 0.5, fill 0.25 and y -150. One frame
  // moves them by about 0.017, 0.008 and 5, and the tolerances leave room for a start that is one
  // frame off. Nothing here starts the clip; it has to play by itself.
  rt.RunFrames(30, 1.0f / 60);
  auto img = bar.GetComponent<Image>();
  EXPECT_NEAR(img->color.a, 0.5f, 0.03f);
  EXPECT_NEAR(img->fillAmount, 0.25f, 0.02f);
  EXPECT_NEAR(bar.GetComponent<RectTransform>()->anchoredPosition.y, -150, 10);
  // Now 70 frames or about 1.17 s have passed, beyond the length of 1 s. The values must rest
  // exactly on their last keys, hence the tighter comparisons.
  rt.RunFrames(40, 1.0f / 60);
  EXPECT_FLOAT_EQ(img->color.a, 1);
  EXPECT_FLOAT_EQ(img->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(bar.GetComponent<RectTransform>()->anchoredPosition.y, 0);
}
