/*
 * Holds texts as named strings in a struct with no state or methods, so that a misspelt name fails
 * to compile where a misspelt literal would not. Being static inline, each is one object shared by
 * the whole program, however many files include the header. GameData passes keys of the first
 * group to the preference store: change one of those texts and the value saved under the old one
 * is no longer found, so reads give the fallback.
 */
#pragma once
// Every fixed text the game's code passes around: preference keys, ad
// placements, level types, toasts, animation names, bone names, one error.
#include <string>

struct StringsScript {
  // Preference keys.
  static inline const std::string LevelNumber = "LevelNumber";
  // Read with a lower bound of 1, where LevelNumber starts at 0 and goes back to 0 at the level
  // total.
  static inline const std::string DisplayLevelNumber = "DisplayLevelNumber";
  // Reads as -1 until something is stored.
  static inline const std::string TutorialShown = "TutorialShown";
  // Stored as 1 or 0; a missing value reads as on.
  static inline const std::string IsVibrationOn = "IsVibrationOn";
  static inline const std::string PlayerLevelFailCount = "PlayerLevelFailCount";
  static inline const std::string SelectedCharacterIndex = "SelectedCharacterIndex";
  // Despite the name, this holds the category's text, such as "rare"; the number is under
  // SelectedCharacterIndex, and the two together make one CharacterId.
  static inline const std::string SelectedCategoryIndex = "SelectedCategoryIndex";
  static inline const std::string CurrencyAmount = "CurrencyAmount";
  // The same texts again; nothing reads these.
  static inline const std::string DisplayLevelNumber2 = "DisplayLevelNumber";
  static inline const std::string TutorialShown2 = "TutorialShown";
  static inline const std::string IsVibrationOn2 = "IsVibrationOn";
  static inline const std::string PlayerLevelFailCount2 = "PlayerLevelFailCount";
  static inline const std::string SelectedCharacterIndex2 = "SelectedCharacterIndex";
  // The 2 stands inside this name, before the x, unlike in its neighbours.
  static inline const std::string SelectedCategoryInde2x = "SelectedCategoryIndex";

  // Placements handed to the ads facade.
  static inline const std::string LevelCompleteClaimBtn = "LevelCompleteClaimBtn";
  static inline const std::string Multiplier = "Multiplier";
  static inline const std::string Revive = "Revive";
  static inline const std::string RestartBtn = "RestartBtn";
  static inline const std::string FailedContinueBtn = "FailedContinueBtn";
  static inline const std::string RandomUnlock = "RandomUnlock";
  static inline const std::string UnlockCharacterScreen = "UnlockCharacterScreen";
  static inline const std::string UnlockCharacterBtn = "UnlockCharacterBtn";

  // Level types of the level events.
  static inline const std::string normal = "normal";
  static inline const std::string tutorial = "tutorial";

  // Toasts.
  static inline const std::string KEEP_PLAYING_TO_UNLOCK = "KEEP PLAYING TO UNLOCK";
  static inline const std::string NOT_ENOUGH_CASH = "NOT ENOUGH CASH";

  // Clips of simple animation players.
  static inline const std::string show_currency_gfx = "show-currency-gfx";
  // The text has hyphens where the C++ name needs underscores.
  static inline const std::string hide_currency_gfx = "hide-currency-gfx";
  static inline const std::string Tutorial_Start = "Tutorial Start";
  static inline const std::string Tutorial_Adjust = "Tutorial Adjust";

  // Animation state machine parameters.
  static inline const std::string Idle = "Idle";
  static inline const std::string Hurt = "Hurt";
  static inline const std::string Fall = "Fall";
  static inline const std::string Attack = "Attack";
  static inline const std::string IdleBlend = "IdleBlend";
  static inline const std::string AttackBlend = "AttackBlend";
  static inline const std::string MoveBlend = "MoveBlend";
  static inline const std::string Throw = "Throw";
  // Lower case, as in the GameplayState value name; the other parameters here start with a
  // capital.
  static inline const std::string play = "play";
  static inline const std::string End = "End";
  static inline const std::string HitFall = "HitFall";
  // Floor and Ceiling are spelt as the WallType value names are; Wall and Side have no such twin.
  static inline const std::string Floor = "Floor";
  static inline const std::string Ceiling = "Ceiling";
  static inline const std::string Wall = "Wall";
  static inline const std::string Side = "Side";
  static inline const std::string Up = "Up";
  static inline const std::string Down = "Down";
  static inline const std::string LowKick = "LowKick";
  static inline const std::string SideKick = "SideKick";
  static inline const std::string AltKick = "AltKick";
  static inline const std::string Punch = "Punch";
  static inline const std::string L = "L";
  static inline const std::string R = "R";

  // Bone and point names in a character model.
  static inline const std::string mixamorig_RightHand = "mixamorig:RightHand";
  // A colon follows the prefix in the text; a C++ name cannot hold one.
  static inline const std::string mixamorig_LeftHand = "mixamorig:LeftHand";
  static inline const std::string mixamorig_Hips = "mixamorig:Hips";
  static inline const std::string RightHandPos = "RightHandPos";
  static inline const std::string LeftHandPos = "LeftHandPos";

  // Other.
  static inline const std::string RetractWeb = "RetractWeb";
  static inline const std::string Unhandled_Case = "Unhandled Case";
};
