#pragma once
// Calls from table play up into sound, effects, screens and app events. Those layers build on
// table play, so they install their functions here; until they exist each call does nothing
// or writes a log line, and the rules around it run as they will in the finished game.
#include <functional>
#include <string>

#include "platform/core/Math.h"

/// Hooks that later layers fill in. Every member may be empty; callers go through the static
/// helpers, which fall back to the stand-in behaviour.
class PlayHooks {
 public:
  struct Hooks {
    /// A one-shot sound by name ("fouls", "collide_06", "combo_3", ...).
    std::function<void(const std::string& name)> playSE;
    /// The looping music ("bgm_ingame", "bgm_video").
    std::function<void(const std::string& name)> playBGM;
    /// A particle effect ("Goal", "SpecialBall", "HollowBall", "BallSelect") at a world point.
    std::function<void(const std::string& name, plat::Vec3 pos)> particle;
    /// A floating interface text (the combo reward "+20") at a world point.
    std::function<void(const std::string& text, plat::Vec3 pos)> uiText;
    /// A full-screen interface effect ("AllCombo"); `done` must be called when it ends.
    std::function<void(const std::string& name, std::function<void()> done)> uiEffect;
    /// A window or screen change by name ("ResultWindow", "RetryWindow", "HeroResultWindow:won",
    /// "HeroResultWindow:lost", "HeroInfoWindow", "CueBallMoveWindow", "HideUndoButton",
    /// "ResetSpinPoint", "ResetAimVisuals", "HideFirstGuide", "SetLifeText:5").
    std::function<void(const std::string& name)> screen;
    /// The tutorial's win: hide the play screen, then call `hidden` (which clears the level).
    std::function<void(std::function<void()> hidden)> leaveTutorial;
    /// The level editor's test request: enter a level from the title without spending energy.
    std::function<bool(int id, int checkpointType)> intoCheckpoint;
    /// True while a window is open over the play screen.
    std::function<bool()> topWindowOpen;
    /// An app event for the attribution service, with one parameter.
    std::function<void(const std::string& name, const std::string& key, const std::string& value)>
        report;
  };

  /// Replaces every hook (an empty member restores that stand-in).
  static void Set(Hooks hooks);
  static Hooks& Get();

  static void PlaySE(const std::string& name);
  static void PlayBGM(const std::string& name);
  static void Particle(const std::string& name, plat::Vec3 pos);
  static void UIText(const std::string& text, plat::Vec3 pos);
  /// Without a hook the effect "ends" at once: `done` runs immediately.
  static void UIEffect(const std::string& name, std::function<void()> done);
  static void Screen(const std::string& name);
  /// Without a hook the play screen counts as hidden at once.
  static void LeaveTutorial(std::function<void()> hidden);
  /// False when nothing handled the request (the caller then enters the level itself).
  static bool IntoCheckpoint(int id, int checkpointType);
  static bool TopWindowOpen();
  static void Report(const std::string& name, const std::string& key, const std::string& value);
};
