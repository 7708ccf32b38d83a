// The character shop over the real gameplay scene: button looks, the random
// unlock for cash, the refusals and their toasts, the level filler and its
// unlock screen, and what the preference store keeps between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/cash/currency_manager.h"
#include "game/data/game_data.h"
#include "game/enemy/enemy.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/player/player.h"
#include "game/player/player_model.h"
#include "game/shop/character_filler.h"
#include "game/shop/character_selection_btn.h"
#include "game/shop/shop_manager.h"
#include "game/sim/sim_driver.h"
#include "game/ui/kill_announcer.h"
#include "game/ui/ui_manager.h"
#include "mediation/sdk_manager.h"
#include "services/desktop_platform.h"
#include "tests/support/files.h"
#include "tests/support/game_access.h"

namespace {
// The catalogue in content: common 1, 2, 4; rare 6, 9, 12; epic 15, 19, 24;
// common 0 owned from the start; common 1 and 2 and rare 1 free on the unlock screen.
SimOptions AtLevel(int display, int cash = 0) {
  SimOptions o;
  o.setInts = {{"DisplayLevelNumber", display}, {"TutorialShown", 99}, {"LevelNumber", display - 1}, {"CurrencyAmount", cash}};
  o.untilValue = 100000;
  return o;
}
ShopManager& Shop() { return *ShopManager::Instance; }
// A character's button (the shop builds its screens, buttons and all, the first time it needs them).
CharacterSelectionBtn& Btn(CharacterCategoryType c, int i) {
  Shop().BuildPanel();
  return *Shop().categories[static_cast<size_t>(c)].selectionBtns[static_cast<size_t>(i)];
}
constexpr auto common = CharacterCategoryType::common;
constexpr auto rare = CharacterCategoryType::rare;
constexpr auto epic = CharacterCategoryType::epic;
void Press(SimSession& s, const std::string& name) {
  engine::GameObject* go = s.runtime().Find(name);
  ASSERT_TRUE(go) << name << " is not on screen";
  s.runtime().GetSystem<engine::UISystem>().Press(*go->GetComponent<engine::Selectable>());
}
// The messages of the toasts on screen.
std::multiset<std::string> Toasts() {
  std::multiset<std::string> out;
  for (engine::Transform* t : UIManager::Instance->transform().children()) {
    auto toast = t->gameObject().GetComponent<Orvel::Utilities::Toast>();
    if (toast && !t->gameObject().isDestroyed()) out.insert(toast->message->text);
  }
  return out;
}
CharacterId Worn() { return GameManager::Instance->player->activeModel->ID(); }
int Cash() { return CurrencyManager::Instance->Amount(); }
}  // namespace

// A stored (rare, 2): the hero wears it, and the shop, whose screens are
// built when it is first opened, opens on the rare tab with its button
// selected and its preview shown.
TEST(Shop, TheStoredSelectionOpensItsTabWithItsPreviewAndDressesTheHero) {
  SimOptions o = AtLevel(12);
  o.setStrings = {{"SelectedCategoryIndex", "rare"}};
  o.setInts.push_back({"SelectedCharacterIndex", 2});
  SimSession s(o);
  s.Step();
  EXPECT_EQ(Worn(), (CharacterId{rare, 2}));
  EXPECT_FALSE(Shop().panelBuilt());
  EXPECT_FALSE(s.runtime().Find("Shop Panel")) << "a level that never opens the shop does not build it";
  Press(s, "Shop Button");
  ASSERT_TRUE(Shop().characterSelection && Shop().characterSelection->activeInHierarchy());
  EXPECT_EQ(Shop().activeCategory, 1);
  EXPECT_EQ(Btn(rare, 2).State(), SelectionBtnState::selected);
  EXPECT_TRUE(Shop().activeCharacter && Shop().activeCharacter->name == "Preview rare 2");
  EXPECT_EQ(Worn(), (CharacterId{rare, 2}));
  EXPECT_TRUE(Shop().categories[1].scroller->activeSelf());
  EXPECT_FALSE(Shop().categories[0].scroller->activeSelf());
  EXPECT_EQ(Shop().randomUnlockPriceText->text, "750");
}

// Looks by level, ownership key and selection; a locked button says when it unlocks.
TEST(Shop, ButtonsShowLockedVideoUnlockedOrSelectedAndALockedOneSaysItsLevel) {
  SimOptions o = AtLevel(5);
  o.setInts.push_back({"common_2", 1});
  o.setInts.push_back({"common_0", 0});  // a stored key wins over purchasedByDefault
  SimSession s(o);
  s.Step();
  UIManager::Instance->OpenShopPanel();
  EXPECT_EQ(Btn(common, 0).State(), SelectionBtnState::selected) << "selected though not owned";
  EXPECT_FALSE(Btn(common, 0).IsPurchased());
  EXPECT_EQ(Btn(common, 1).State(), SelectionBtnState::video);
  EXPECT_EQ(Btn(common, 2).State(), SelectionBtnState::unlocked);
  EXPECT_EQ(Btn(rare, 0).State(), SelectionBtnState::locked);
  EXPECT_EQ(Btn(rare, 0).levelText->text, "LEVEL 6");
  EXPECT_TRUE(Btn(rare, 0).locked->activeSelf());
  EXPECT_FALSE(Btn(rare, 0).video->activeSelf());
  EXPECT_EQ(GameData::CharacterKey(Btn(epic, 2).ID()), "epic_2");

  Press(s, "Rare Tab");
  Press(s, "rare 0 Locked");
  EXPECT_EQ(Toasts(), std::multiset<std::string>{"UNLOCKS ON LEVEL 6"});
  RunSeconds(s, 2.0);
  EXPECT_TRUE(Toasts().empty()) << "a toast removes itself when its clip ends";

  // Selecting an owned one moves the selected look and the hero's model.
  Press(s, "Common Tab");
  Press(s, "common 2 Select");
  EXPECT_EQ(GameData::SelectedCharacter(), (CharacterId{common, 2}));
  EXPECT_EQ(Btn(common, 2).State(), SelectionBtnState::selected);
  EXPECT_EQ(Btn(common, 0).State(), SelectionBtnState::video) << "its key says it is not owned";
  EXPECT_EQ(Worn(), (CharacterId{common, 2}));
  EXPECT_EQ(Shop().activeCharacter->name, "Preview common 2");
}

// Two commons available, cash equal to the price: ten highlights over about
// a second with the shop's input off, one of the two bought and worn, then
// the price leaves the balance.
TEST(Shop, TheRandomUnlockForCashPicksForASecondThenBuysOneAndCharges) {
  SimSession s(AtLevel(9, 250));
  s.Step();
  UIManager::Instance->OpenShopPanel();
  ASSERT_EQ(Shop().activeCategory, 0);
  ASSERT_EQ(Shop().categories[0].AvailableToUnlockBtns().size(), 2u);
  Press(s, "Random Cash Button");
  EXPECT_TRUE(Shop().isPicking());
  EXPECT_FALSE(Shop().canvasGroup->interactable);
  int frames = 0;
  while (Shop().isPicking() && frames < 120) {
    s.Step(), ++frames;
    int on = Btn(common, 1).animationFrame->activeSelf() + Btn(common, 2).animationFrame->activeSelf();
    EXPECT_EQ(on, 1) << "one highlight at a time";
    if (Shop().isPicking()) {
      EXPECT_EQ(Cash(), 250) << "charged only at the end";
    }
  }
  EXPECT_NEAR(frames, 60, 2);
  EXPECT_TRUE(Shop().canvasGroup->interactable);
  EXPECT_EQ(Cash(), 0);
  CharacterId bought = GameData::SelectedCharacter();
  ASSERT_TRUE(bought == (CharacterId{common, 1}) || bought == (CharacterId{common, 2}));
  EXPECT_TRUE(Btn(bought.category, bought.index).IsPurchased());
  EXPECT_EQ(Btn(bought.category, bought.index).State(), SelectionBtnState::selected);
  EXPECT_TRUE(Btn(bought.category, bought.index).animationFrame->activeSelf()) << "the bought one stays lit";
  EXPECT_EQ(Worn(), bought);
}

// Refusals: one short of the price; nothing left to unlock in the tab (owned
// or above the level), for cash and for a video alike.
TEST(Shop, TheRandomUnlockRefusesWithAToastWhenCashIsShortOrNothingIsLeft) {
  {
    SimSession s(AtLevel(9, 249));
    s.Step();
    UIManager::Instance->OpenShopPanel();
    Press(s, "Random Cash Button");
    EXPECT_FALSE(Shop().isPicking());
    EXPECT_EQ(Toasts(), std::multiset<std::string>{"NOT ENOUGH CASH"});
    RunSeconds(s, 1.2);
    EXPECT_EQ(Cash(), 249);
    EXPECT_EQ(GameData::SelectedCharacter(), (CharacterId{common, 0}));
  }
  SimOptions o = AtLevel(7, 5000);  // rare 0 owned; rare 1 and 2 still ahead
  o.setInts.push_back({"rare_0", 1});
  SimSession s(o);
  s.Step();
  UIManager::Instance->OpenShopPanel();
  Press(s, "Rare Tab");
  Press(s, "Random Cash Button");
  Press(s, "Random Video Button");
  EXPECT_FALSE(Shop().isPicking());
  EXPECT_EQ(Toasts(), (std::multiset<std::string>{"KEEP PLAYING TO UNLOCK", "KEEP PLAYING TO UNLOCK"}));
  EXPECT_EQ(Cash(), 5000);
}

// From level L the filler leads from the nearest unlock at or below L to the
// nearest above it (ties: the first walked), unless that one is owned.
TEST(Shop, TheFillerLeadsFromTheLastUnlockToTheNextCharacterUnlessItIsOwned) {
  SimSession s(AtLevel(7));
  s.Step();
  FillerData d = Shop().GetFillerData();
  EXPECT_EQ(d.previousUnlockLevel, 6);
  EXPECT_EQ(d.next.get(), &Btn(rare, 1));
  Btn(epic, 0).unlockLevel = 9;  // a tie with rare 1: the walk's first wins
  EXPECT_EQ(Shop().GetFillerData().next.get(), &Btn(rare, 1));
  Btn(rare, 1).SetIsPurchased(true);
  EXPECT_FALSE(Shop().GetFillerData().next) << "not the tie's other one";
  Btn(rare, 1).unlockLevel = 7;  // an unlock at the level itself is the previous one
  EXPECT_EQ(Shop().GetFillerData().previousUnlockLevel, 7);
}

// Level 8 won (from 6 towards rare 1 at 9): the screen's first Fill shows
// 66%, the second animates to 100% and opens the unlock screen, here the
// free one; declining leaves the character to the shop.
TEST(Shop, TheFillerShowsTheLevelThenFillsOneMoreAndAFullOneOffersTheCharacter) {
  SimSession s(AtLevel(8));
  s.Step();
  UIManager::Instance->OnClickPlayBtn();
  for (auto& e : GameManager::Instance->currentLevel->enemies) e->TakeHit({1, 0, 0});
  for (int i = 0; i < 600 && !UIManager::Instance->levelCompletePanel->activeInHierarchy(); ++i) s.Step();
  ASSERT_TRUE(UIManager::Instance->levelCompletePanel->activeInHierarchy());
  s.Step();
  auto filler = UIManager::Instance->levelCompletePanel->GetComponentInChildren<CharacterFiller>();
  ASSERT_TRUE(filler && filler->isFillerAvailable);
  RunSeconds(s, 0.3);
  EXPECT_EQ(filler->fillText->text, "66%");
  EXPECT_NEAR(filler->characterImage->fillAmount, 2.0f / 3, 1e-5f);
  RunSeconds(s, 1.2);  // halfway through the fill
  EXPECT_NEAR(filler->characterImage->fillAmount, 0.83f, 0.05f);
  RunSeconds(s, 0.6);
  EXPECT_EQ(filler->fillText->text, "100%");
  ASSERT_TRUE(Shop().characterUnlock->activeInHierarchy());
  EXPECT_EQ(Shop().activeUnlockScreenCharacter->name, "Unlock rare 1");
  EXPECT_TRUE(Shop().activeUnlockScreenCharacter->activeInHierarchy());
  EXPECT_FALSE(s.runtime().Find("Unlock Video Button")) << "a free unlock needs no video";
  EXPECT_TRUE(s.runtime().Find("Unlock Free Button"));
  Press(s, "Unlock No Thanks Button");
  EXPECT_FALSE(Shop().characterSelection->activeInHierarchy());
  EXPECT_FALSE(Btn(rare, 1).IsPurchased());
  EXPECT_EQ(GameData::SelectedCharacter(), (CharacterId{common, 0}));
}

// The free unlock buys the offered character, and the store keeps owner and
// selection: the next run opens on its tab and the hero wears it.
TEST(Shop, AnUnlockedCharacterAndTheSelectionOutliveTheRun) {
  TempDir tmp("shop-store");
  auto dir = tmp.path();
  {
    SimOptions o = AtLevel(8);
    o.dataDir = dir;
    SimSession s(o);
    s.Step();
    Shop().ShowCharacterUnlockScreen(Btn(rare, 1));
    Press(s, "Unlock Free Button");
    EXPECT_FALSE(Shop().characterUnlock->activeInHierarchy());
    EXPECT_EQ(Worn(), (CharacterId{rare, 1}));
  }
  SimOptions o;
  o.dataDir = dir;
  o.untilValue = 100000;
  SimSession s(o);
  s.Step();
  EXPECT_TRUE(Btn(rare, 1).IsPurchased());
  EXPECT_EQ(Btn(rare, 1).State(), SelectionBtnState::selected);
  EXPECT_EQ(Shop().activeCategory, 1);
  EXPECT_EQ(Worn(), (CharacterId{rare, 1}));
}

// A whole session through scripted presses, as `tetherline sim` runs it:
// Level 1 won (its one enemy falls to a shot straight right), the unlock
// screen declined, the plain reward taken; on level 2 the shop's random
// unlock buys the one character available there, and the next play wears
// it, after a restart too.
TEST(Shop, AScriptedSessionWinsCashBuysACharacterAndPlaysWithIt) {
  TempDir tmp("shop-session");
  auto trace = tmp / "shop-session.jsonl";
  SimOptions o = AtLevel(1, 200);
  o.setInts.push_back({"TutorialShown", 2});
  o.trace = trace;
  using K = SimInputStep::Kind;
  o.input.push_back({K::Press, 0.1, {}, "Play Button"});
  AppendAim(o.input, 0.5, 0, 200, 0.3);
  for (auto [at, name] : std::initializer_list<std::pair<double, const char*>>{{5.3, "No Thanks Button"},
                                                                                {7.0, "Unlock No Thanks Button"},
                                                                                {8.0, "Shop Button"},
                                                                                {8.2, "Random Cash Button"},
                                                                                {9.5, "Shop Close Button"},
                                                                                {9.7, "Play Button"},
                                                                                {10.5, "Restart Button"},
                                                                                {10.8, "Play Button"}}) {
    o.input.push_back({K::Press, at, {}, name});
  }
  SimSession s(o);
  int reward = 0;
  for (int frame = 0; frame < 600 && s.Step(); ++frame) {  // ten seconds
    if (!reward && GameManager::Instance && GameManager::Instance->outcome() == GameManager::Outcome::Won) {
      reward = GameManager::Instance->GetLevelRewardValue();
    }
  }
  EXPECT_EQ(GameData::DisplayLevelNumber(), 2);
  EXPECT_EQ(GameManager::Instance->currentLevelResource(), "Levels/Level 2");
  EXPECT_EQ(GameData::GameplayState, GameplayState::play);
  EXPECT_TRUE(Btn(common, 1).IsPurchased());
  EXPECT_EQ(Worn(), (CharacterId{common, 1}));
  int loads = 0;
  s.runtime().onSceneLoaded = [&](int) { ++loads; };
  RunSeconds(s, 1.0);  // the restart reloads the level
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(GameManager::Instance->currentLevelResource(), "Levels/Level 2");
  EXPECT_EQ(GameData::GameplayState, GameplayState::play);
  EXPECT_EQ(Worn(), (CharacterId{common, 1})) << "after a restart too";
  EXPECT_GE(reward, 100);
  EXPECT_EQ(Cash(), 200 + reward - 250);

  std::ifstream in(trace);
  std::string line, presses, shown;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line);
    if (j["ev"] == "button") presses += j["name"].get<std::string>() + ";";
    if (j["ev"] == "screen" && j["shown"] == true) shown += j["name"].get<std::string>() + ";";
  }
  EXPECT_EQ(presses,
            "Play Button;No Thanks Button;Unlock No Thanks Button;Shop Button;Random Cash Button;Shop Close Button;Play Button;"
            "Restart Button;Play Button;");
  EXPECT_NE(shown.find("Level Complete Panel;"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Unlock Panel;"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Shop Panel;"), std::string::npos) << shown;
}

// The rate-us panel comes up over the menu on the chosen levels (once each,
// not on a replay) until the player has once pressed RATE NOW, which opens
// the store page through the game's links (not opened here); LATER only
// closes it.
TEST(Shop, TheRateUsPanelShowsOnItsLevelsUntilRatedAndItsButtonOpensTheStoreLink) {
  TempDir tmp("rate-us-store");
  auto dir = tmp.path();
  auto session = [&](int level) {
    SimOptions o = AtLevel(level);
    o.dataDir = dir;
    o.services.emplace();
    return std::make_unique<SimSession>(o);
  };
  {
    auto s = session(6);
    s->Step();
    EXPECT_FALSE(UIManager::Instance->rateUsPanel->activeSelf()) << "not a chosen level";
  }
  {
    auto s = session(5);
    s->Step();
    ASSERT_TRUE(UIManager::Instance->rateUsPanel->activeInHierarchy());
    Press(*s, "Later Button");
    EXPECT_FALSE(UIManager::Instance->rateUsPanel->activeSelf());
  }
  {
    auto s = session(5);
    s->Step();
    EXPECT_FALSE(UIManager::Instance->rateUsPanel->activeSelf()) << "a replay of the level does not ask again";
  }
  {
    auto s = session(12);
    s->Step();
    ASSERT_TRUE(UIManager::Instance->rateUsPanel->activeInHierarchy()) << "later is not never";
    std::vector<std::string> actions;
    static_cast<services::DesktopPlatform&>(TarnwickMediation::SDKManager::Platform()).onAction = [&](const std::string& a) {
      actions.push_back(a);
    };
    Press(*s, "Rate Button");
    EXPECT_FALSE(UIManager::Instance->rateUsPanel->activeSelf());
    EXPECT_EQ(actions, std::vector<std::string>{"open https://example.com/tetherline/rate (not opened here)"});
  }
  auto s = session(25);
  s->Step();
  EXPECT_FALSE(UIManager::Instance->rateUsPanel->activeSelf()) << "rated once, never asked again";
}

// Back closes the shop as its own back button does, but not in the middle of
// a random pick; on the unlock screen it says no thanks.
TEST(Shop, TheBackButtonClosesTheShopAndDeclinesTheUnlockScreen) {
  SimSession s(AtLevel(9, 250));
  s.Step();
  auto back = [&] {
    s.runtime().input().PushBack();
    s.Step();
  };
  UIManager::Instance->OpenShopPanel();
  s.Step();
  Press(s, "Random Cash Button");
  ASSERT_TRUE(Shop().isPicking());
  back();
  EXPECT_TRUE(Shop().characterSelection->activeInHierarchy()) << "a pick runs to its end on screen";
  RunSeconds(s, 1.2);
  ASSERT_FALSE(Shop().isPicking());
  back();
  EXPECT_FALSE(Shop().characterSelection->activeInHierarchy());
  EXPECT_FALSE(UIManager::Instance->quitPanel->activeInHierarchy()) << "the one press closed the shop, nothing more";

  Shop().ShowCharacterUnlockScreen(Btn(rare, 1));
  s.Step();
  back();
  EXPECT_FALSE(Shop().characterUnlock->activeInHierarchy());
  EXPECT_FALSE(Shop().characterSelection->activeInHierarchy());
  EXPECT_FALSE(Btn(rare, 1).IsPurchased());
  EXPECT_FALSE(UIManager::Instance->quitPanel->activeInHierarchy());
  EXPECT_TRUE(UIManager::Instance->mainMenuPanel->activeInHierarchy());
}
