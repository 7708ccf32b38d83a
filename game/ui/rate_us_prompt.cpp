/*
 * Decides once, in Start, whether to raise the rating panel, using two saved values: whether the
 * rate button was pressed, and the level the panel last came up on. Awake wires the buttons that
 * record the press or close the panel.
 */
#include "game/ui/rate_us_prompt.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/ui/button.h"
#include "game/data/game_data.h"
#include "game/level/level_catalog.h"

void RateUsPrompt::Awake() {
  if (rateUsBtn) rateUsBtn->onClick.AddListener([] { engine::PlayerPrefs::SetInt(RATED_KEY, 1); });
  if (laterBtn) laterBtn->onClick.AddListener([this] {
    if (rateUsPanel) rateUsPanel->SetActive(false);
  });
}

bool RateUsPrompt::IsDue() const {
  int level = GameData::DisplayLevelNumber();
  // A tutorial still to be shown on this level holds the panel back: with TutorialShown at 3 and a
  // tutorial at level 5, level 5 does not ask.
  bool tutorial = GameData::TutorialShown() < level && LevelCatalog::TutorialAt(level) >= 0;
  if (tutorial || engine::PlayerPrefs::GetInt(RATED_KEY) == 1 || engine::PlayerPrefs::GetInt(SHOWN_ON_KEY) == level) return false;
  return std::find(showOnLevels.begin(), showOnLevels.end(), level) != showOnLevels.end();
}

void RateUsPrompt::Start() {
  if (!rateUsPanel || !IsDue()) return;
  // Saving the level makes IsDue false when the same level loads again.
  engine::PlayerPrefs::SetInt(SHOWN_ON_KEY, GameData::DisplayLevelNumber());
  rateUsPanel->SetActive(true);
}

static engine::Registration<RateUsPrompt> rateUsPromptReg("RateUsPrompt", [](auto& f) {
  f.Field("rateUsPanel", &RateUsPrompt::rateUsPanel);
  f.Field("showOnLevels", &RateUsPrompt::showOnLevels);
  f.Field("rateUsBtn", &RateUsPrompt::rateUsBtn);
  f.Field("laterBtn", &RateUsPrompt::laterBtn);
});
