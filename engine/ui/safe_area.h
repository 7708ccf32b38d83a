#pragma once
// The anchors that make a rectangle cover the safe area of a screen: the
// corners of the safe area as fractions of the screen.
#include "engine/render/types.h"

namespace engine {

struct AnchorPair {
  Vector2 min, max;
};

inline AnchorPair SafeAreaAnchors(Rect safeArea, Vector2 screenSize) {
  return {{safeArea.x / screenSize.x, safeArea.y / screenSize.y},
          {safeArea.xMax() / screenSize.x, safeArea.yMax() / screenSize.y}};
}

}  // namespace engine
