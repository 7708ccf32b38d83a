/*
 * Sends a background vehicle away: EndTrain and EndCars both lead to Leave, which acts once per
 * vehicle.
 */
#include "game/objects/vehicles.h"

#include "engine/component_registry.h"
#include "engine/trace.h"

void Vehicle::Leave() {
  if (hasLeft_) return;
  hasLeft_ = true;
  if (animator) animator->SetTrigger(kEndTrigger);
  if (sfx) sfx->loop = false;
  if (engine::Trace::On()) engine::Trace::Emit("vehicle_left", {{"name", name()}});
}

// The fields are inherited from Vehicle, which has no registration here, so Train and Cars each
// list them.
static engine::Registration<Train> trainReg("Train", [](auto& f) {
  f.Field("animator", &Train::animator);
  f.Field("sfx", &Train::sfx);
  f.Method("EndTrain", &Train::EndTrain);
});

static engine::Registration<Cars> carsReg("Cars", [](auto& f) {
  f.Field("animator", &Cars::animator);
  f.Field("sfx", &Cars::sfx);
  f.Method("EndCars", &Cars::EndCars);
});
