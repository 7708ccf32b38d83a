#pragma once
// The roles a thing of the level can play toward the hero, the enemies and
// the weapons: it can be struck, hooked by the web, pushed when rammed, broken
// by the web or by a crash, pushed back, or stood on (IGround, ground.h).
// Callers find them by the role (GetComponentInParent<IStrikable>), never by
// the class, so a new crate, weapon or door only implements its roles.
#include "engine/math.h"

namespace engine {
class GameObject;
}

// Takes a blow (the hero's ram, a weapon): enemies and the hero.
class IStrikable {
 public:
  virtual ~IStrikable() = default;
  // direction: the blow's, from the striker toward the struck.
  virtual void TakeHit(engine::Vector3 direction) = 0;
};

// Caught by the web. What is reeled in flies toward the hero while the hero
// flies at the wall behind it; shields and barrels stay where they are.
class IHookable {
 public:
  virtual ~IHookable() = default;
  virtual void Hooked() = 0;
  virtual bool ReelsIn() const { return true; }
};

// Flies off when the hero rams it (a crate).
class IPushable {
 public:
  virtual ~IPushable() = default;
  virtual void Push(engine::Vector3 direction) = 0;
};

// Thrown off its footing without being hurt (the hero by a shield).
class IPushBackable {
 public:
  virtual ~IPushBackable() = default;
  virtual void TakePushBack(engine::Vector3 direction, bool isHit) = 0;
};

// Shatters when the web's ray strikes it (a rock and its group).
class IWebBreakable {
 public:
  virtual ~IWebBreakable() = default;
  virtual void Break() = 0;
};

// Bursts when the hero crashes into it (a breakable wall).
class IBreakableOnContact {
 public:
  virtual ~IBreakableOnContact() = default;
  virtual void Break(engine::Vector3 contactPoint, engine::Vector3 direction) = 0;
};

// A piece of level furniture that acts once: it breaks, opens, drops or
// leaves. The level check names the kinds a level holds; the solver counts a
// shot that set one off as progress even when nothing died.
class ILevelObject {
 public:
  virtual ~ILevelObject() = default;
  virtual const char* Kind() const = 0;  // "crate", "door", ...
  virtual bool HasActed() const = 0;
};

// A spike trap is content tagged "Trap": the hero or enemy touching it takes
// a hit and switches it off (a trap strikes once).
bool IsTrap(const engine::GameObject& go);
