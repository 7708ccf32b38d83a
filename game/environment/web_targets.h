#pragma once
// What the hero's web and blows expect of the level furniture that can be
// hooked, pushed or broken. Rocks, crates and breakable walls implement these,
// so the hero and the web shooter find them by the role, not the class.
#include "engine/math.h"

// Shatters when the web's ray strikes it (a rock and its group).
class IWebBreakable {
 public:
  virtual ~IWebBreakable() = default;
  virtual void Break() = 0;
};

// Caught by the web and reeled in; flies off when the hero rams it.
class IHookablePushable {
 public:
  virtual ~IHookablePushable() = default;
  virtual void Hooked() = 0;
  virtual void Push(engine::Vector3 direction) = 0;
};

// Bursts when the hero crashes into it.
class IBreakableOnContact {
 public:
  virtual ~IBreakableOnContact() = default;
  virtual void Break(engine::Vector3 contactPoint, engine::Vector3 direction) = 0;
};
