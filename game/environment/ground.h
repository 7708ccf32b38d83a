#pragma once
// Marker of what counts as ground under an enemy's feet: walls, breakable
// walls and rocks carry it.
class IGround {
 public:
  virtual ~IGround() = default;
};
