/*
 * Shows one kill announcement at a time: Announce draws an entry from the bag, turns on its
 * graphics, plays its sound and sets how long it stays, and Update counts that time down and hides
 * it. The toast removes its own object on an event from its animation clip, and the safe-area
 * component sets its rectangle's anchors in Awake.
 */
#include "game/ui/kill_announcer.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/render/render_system.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"

namespace Orvel::Utilities {

void Announcer::Show() {
  if (gfx) gfx->SetActive(true);
  if (gfxBase) gfxBase->SetActive(true);
}

void Announcer::Hide() {
  if (gfx) gfx->SetActive(false);
  if (gfxBase) gfxBase->SetActive(false);
}

void KillAnnouncer::Announce() {
  elapsedTime = 0;
  // A kill during an announcement cuts it short, so two graphics never overlap.
  if (showing_) {
    active_.Hide();
    showing_ = false;
    activeAnnouncer = nullptr;
  }
  // The bag is refilled only when empty: with three entries, the first and fourth calls fill it.
  if (announcersList.empty()) announcersList = allAnnouncers;
  if (announcersList.empty()) return;
  // Without randomize the front entry is taken, which plays the list in its order.
  int r = randomize ? engine::Random::Range(0, static_cast<int>(announcersList.size())) : 0;
  // This is a copy, so erasing the entry from the bag leaves active_ and the pointer to it valid.
  active_ = announcersList[static_cast<size_t>(r)];
  announcersList.erase(announcersList.begin() + r);
  activeAnnouncer = &active_;
  showing_ = true;
  if (showAnimation) showAnimation->Play();
  active_.Show();
  if (audioSource && active_.sfx) audioSource->PlayOneShot(active_.sfx);
  // The voice line is not cut off: a 3 second clip with a minimum of 2 gives 3. As duration is
  // overwritten here, the configured value lives on in minDuration.
  duration = std::max(minDuration, active_.sfx ? active_.sfx->length : 0.0f);
}

void KillAnnouncer::Update() {
  if (!showing_) return;
  elapsedTime += engine::Time::unscaledDeltaTime();  // slow motion does not stretch it
  if (elapsedTime >= duration) {
    elapsedTime = 0;
    active_.Hide();
    showing_ = false;
    activeAnnouncer = nullptr;
  }
}

void Toast::Awake() {
  // The name has to match the event in the toast's clip, or this handler is not called.
  if (auto clip = GetComponent<engine::Animation>()) clip->SetEventHandler("SelfDestruct", [this] { SelfDestruct(); });
}

void Toast::SelfDestruct() {
  if (!gameObject().isDestroyed()) runtime().Destroy(gameObject());
}

void Announcer::Describe(engine::StructBuilder<Announcer>& b) {
  b.Field("sfx", &Announcer::sfx);
  b.Field("gfx", &Announcer::gfx);
  b.Field("gfxBase", &Announcer::gfxBase);
}

static engine::Registration<KillAnnouncer> killAnnouncerReg("KillAnnouncer", [](auto& f) {
  f.Field("duration", &KillAnnouncer::duration);
  f.Field("showAnimation", &KillAnnouncer::showAnimation);
  f.Field("audioSource", &KillAnnouncer::audioSource);
  f.Field("allAnnouncers", &KillAnnouncer::allAnnouncers);
  f.Field("randomize", &KillAnnouncer::randomize);
});
static engine::Registration<Toast> toastReg("Toast", [](auto& f) { f.Field("message", &Toast::message); });

}  // namespace Orvel::Utilities

void SafeAreaScript::Awake() {
  // A rectangle assigned beforehand wins; otherwise the one on this object is used.
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  if (!rectTransform) return;
  engine::AnchorPair a = engine::SafeAreaAnchors(engine::Screen::safeArea(), {engine::Screen::width(), engine::Screen::height()});
  minAnchor = a.min;
  maxAnchor = a.max;
  rectTransform->anchorMin = minAnchor;
  rectTransform->anchorMax = maxAnchor;
}

static engine::Registration<SafeAreaScript> safeReg("SafeAreaScript", [](auto& f) {
  f.Field("rectTransform", &SafeAreaScript::rectTransform);
});
