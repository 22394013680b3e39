/*
 * Gives names to the numeric keys of the language table, as compile-time constants that need no
 * instance. Screens pass them to calls such as LanguageText::Bind and WindowArt::Action in place
 * of literal words, so a number here has to agree with its row in the table. The numbering has
 * gaps, for example between 12034 and 12040, so an id should not be worked out by counting from a
 * neighbour.
 */
#pragma once
// Language-table ids of the play screen's and its windows' own texts.

/// The ids the screens look their words up by (LocalDataMgr::GetLanguageText). Texts marked
/// "{0}" are formats whose placeholder takes a number.
struct TextIds {
  // Stands apart from the other ids, which start at 12000.
  static constexpr int LevelGoal = 1;           ///< "Pocket every ball to win the level!"
  // With the argument 7 this reads "LEVEL 7".
  static constexpr int Level = 12000;           ///< "LEVEL {0}"
  static constexpr int Combo = 12001;
  // Also the label of the title's button to the normal levels, so new wording shows there too.
  static constexpr int Play = 12002;
  static constexpr int Line = 12003;
  static constexpr int Undo = 12004;
  static constexpr int Move = 12005;
  static constexpr int Spin = 12006;
  static constexpr int DragCueBall = 12007;
  static constexpr int AdBadge = 12008;
  static constexpr int LevelClear = 12009;
  static constexpr int Gold = 12010;
  static constexpr int BestCombo = 12011;
  static constexpr int Collect = 12012;
  static constexpr int TripleAd = 12013;
  static constexpr int Crown = 12014;
  static constexpr int HeroLevelTitle = 12015;
  static constexpr int Victory = 12016;
  static constexpr int Defeat = 12017;
  static constexpr int Return = 12018;
  static constexpr int Retry = 12019;
  static constexpr int Next = 12020;
  static constexpr int HeroGoals = 12021;
  static constexpr int Go = 12022;
  static constexpr int NoEnergy = 12023;
  static constexpr int EnergyCost = 12024;
  // The plus sign belongs to the text, so the argument is the bare number: 5 gives "+5 ENERGY
  // AD".
  static constexpr int EnergyAd = 12025;        ///< "+{0} ENERGY  AD"
  static constexpr int Close = 12026;
  static constexpr int OutOfLives = 12027;
  static constexpr int LivesAd = 12028;         ///< "+{0} LIVES  AD"
  static constexpr int Quit = 12029;
  static constexpr int EnergyCount = 12030;     ///< "ENERGY {0}"
  static constexpr int GoldCount = 12031;       ///< "GOLD {0}"
  static constexpr int Subtitle = 12032;
  static constexpr int GameName = 12033;
  // Takes the level number, unlike HeroLevelTitle, which is not marked as a format.
  static constexpr int HeroLevel = 12034;       ///< "HERO LEVEL {0}"
  static constexpr int FoulNoTarget = 12040;
  static constexpr int FoulOtherKind = 12041;
  static constexpr int CueBallPocketed = 12042;
  static constexpr int WinWithdrawn = 12043;
  static constexpr int TargetPure = 12044;
  static constexpr int TargetFlower = 12045;
  static constexpr int TargetBlack = 12046;
  static constexpr int HeroGoal = 12047;
  static constexpr int OpenKindGoal = 12048;
  static constexpr int LatentTitle = 12050;
  static constexpr int TapToClose = 12051;
  static constexpr int RingsTitle = 12052;
  static constexpr int RingsInfo = 12053;
  static constexpr int AdReward = 12054;        ///< "AD  +{0}"
  static constexpr int NextEnergy = 12055;
  static constexpr int Waiting = 12056;
  static constexpr int Rings = 12057;
  static constexpr int Loading = 12058;
  static constexpr int LongerLine = 12059;
  static constexpr int LongerLineInfo = 12060;
  static constexpr int MoveArea = 12061;
  // Labels the title's settings button; the next three label rows that SettingsWindow::BuildCommon
  // makes.
  static constexpr int Settings = 12100;
  static constexpr int Music = 12101;
  static constexpr int Sound = 12102;
  static constexpr int Language = 12103;
  static constexpr int Layout = 12104;
  static constexpr int LayoutLeft = 12105;
  static constexpr int LayoutRight = 12106;
  static constexpr int Restart = 12107;
  static constexpr int LeaveLevel = 12108;
  static constexpr int QuitGame = 12109;
  // Labels of the three language toggles, in the order in which the toggles are laid out. These
  // are text ids and not language values: SetLanguage takes a LanguageType.
  static constexpr int LanguageChinese = 12110;
  static constexpr int LanguageEnglish = 12111;
  static constexpr int LanguagePortuguese = 12112;
};
