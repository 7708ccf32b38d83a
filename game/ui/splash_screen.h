#pragma once
// The splash scene's one behaviour: it plays the menu music, gives the splash
// animation its time, starts the outside services through the ads facade,
// waits (however long it takes) until they are up and the splash-ad phase is
// over, reports the game start and opens the gameplay scene.
#include "engine/component.h"
#include "engine/task.h"

class SplashScreen : public engine::Component {
 public:
  float animationWaitTime = 2;

  void Start() override;
  engine::Task Splash();
};
