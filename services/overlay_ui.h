#pragma once
// The small pieces the desktop's own screens (toast, alert, consent form) are
// drawn with, in the engine's UI over every screen of the game. Main thread.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/types.h"

namespace engine {
class GameObject;
class Runtime;
class Text;
}  // namespace engine

namespace services::overlay {

constexpr int kOrder = 1000;  // over every screen of the game

// A canvas object that outlives scene loads.
engine::GameObject& Canvas(engine::Runtime& rt, const char* name);
// A rectangle anchored at a point of its parent.
engine::GameObject& Box(engine::Runtime& rt, const char* name, engine::GameObject& parent, engine::Vector2 anchor,
                        engine::Vector2 position, engine::Vector2 size);
engine::Text& Label(engine::Runtime& rt, engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size,
                    const std::string& s, float fontSize);
// Breaks a text into lines of about `width` characters at spaces.
std::vector<std::string> Wrap(const std::string& text, size_t width);

}  // namespace services::overlay
