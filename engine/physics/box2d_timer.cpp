// Box2D times the parts of every step (and of every island in it) with its
// b2Timer, reading the wall clock about twenty times a step to fill a profile
// (b2World::GetProfile) that nothing here reads. These definitions take the
// place of the library's, so a step reads no clock: headless runs depend on
// the fixed step alone, and the clock reads were a steady share of a frame.
// The profile's times read as zero.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() { Reset(); }

void b2Timer::Reset() {
  m_start_sec = 0;
  m_start_usec = 0;
}

float b2Timer::GetMilliseconds() const { return 0.0f; }
