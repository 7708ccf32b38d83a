#include "game/ui/ui_manager.h"

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/level/game_manager.h"

void UIManager::Awake() {
  if (!Instance) Instance = ref<UIManager>();
  if (playButton) playButton->onClick.AddListener([this] { OnClickPlayBtn(); });
}

void UIManager::SetupLevelUI() {
  if (mainMenu) mainMenu->SetActive(true);
  if (levelTitle) levelTitle->text = "LEVEL " + std::to_string(GameData::DisplayLevelNumber());
}

void UIManager::SetupTutorialUI() {
  if (mainMenu) mainMenu->SetActive(true);
  if (levelTitle) levelTitle->text = "TUTORIAL";
}

void UIManager::OnClickPlayBtn() {
  if (mainMenu) mainMenu->SetActive(false);
  auto gm = GameManager::Instance;
  if (!gm) return;
  gm->StartGameplay();
  // Tutorial levels begin with the overlay's continue button; until the
  // overlay is part of the scene, play begins here.
  if (gm->isTutorial) GameData::GameplayState = GameplayState::play;
}

static engine::Registration<UIManager> reg("UIManager", [](auto& f) {
  f.Field("mainMenu", &UIManager::mainMenu);
  f.Field("playButton", &UIManager::playButton);
  f.Field("levelTitle", &UIManager::levelTitle);
});
