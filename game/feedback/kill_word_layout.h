#pragma once
// Where a kill word goes when others are still up: as near the kill as it can
// be without touching any of them, and wholly inside the visible screen.
// World units, y up; a Rect's x, y is its lower left corner.
#include <span>

#include "engine/math.h"
#include "engine/render/types.h"

// The centre of a word of `size` wanted at `wanted`. Spots are tried one word
// height (plus `gap`) at a time, above then below, nearest first; when none is
// free on screen the nearest on-screen spot is kept.
engine::Vector2 PlaceKillWord(engine::Vector2 wanted, engine::Vector2 size, std::span<const engine::Rect> taken,
                              engine::Rect screen, float gap);
