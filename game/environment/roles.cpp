/*
 * Recognises a trap by its object's tag alone, so a trap needs no component of its own.
 */
#include "game/environment/roles.h"

#include "engine/game_object.h"
#include "game/data/game_data.h"

bool IsTrap(const engine::GameObject& go) { return go.tag == GameData::TRAP_TAG; }
