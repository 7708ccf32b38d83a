/*
 * Builds overlay screens from game objects and breaks text into lines. A screen starts with a root
 * canvas, and boxes and labels then hang below a parent that must already exist. Wrap touches no
 * objects, so a caller can count lines before sizing a box.
 */
#include "services/overlay_ui.h"

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace services::overlay {

using namespace engine;

GameObject& Canvas(Runtime& rt, const char* name) {
  GameObject& go = rt.CreateObject(name);
  rt.DontDestroyOnLoad(go);
  // Qualified because the function Canvas hides the component type here.
  go.AddComponent<engine::Canvas>().sortingOrder = kOrder;
  return go;
}

GameObject& Box(Runtime& rt, const char* name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& go = rt.CreateObject(name, &parent.transform());
  auto& r = go.AddComponent<RectTransform>();
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return go;
}

Text& Label(Runtime& rt, GameObject& parent, Vector2 position, Vector2 size, const std::string& s, float fontSize) {
  GameObject& go = Box(rt, "Label", parent, {0.5f, 0.5f}, position, size);
  auto& t = go.AddComponent<Text>();
  t.text = s;
  t.fontSize = fontSize;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

// Collects words and starts a new line when the next one would pass the width. With width 7, "one
// two three" gives "one two" (3+1+3 fits) and "three". A longer word is kept whole on its own
// line, runs of spaces collapse, and empty text gives no lines.
std::vector<std::string> Wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush = [&] {
    if (word.empty()) return;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace services::overlay
