/*
 * Turns key presses and window events into game actions. Handle sorts each event: keys go back,
 * turn the cue or ask for fullscreen, while window events update the stored flags, from which the
 * pause is then set.
 */
#include "screens/DesktopControls.h"

#include "aiming/ClubsCtl.h"
#include "platform/store/GameContext.h"
#include "screens/BackNav.h"
#include "screens/GamePause.h"
#include "tableplay/GameMgr.h"

using plat::InputEvent;

DesktopControls::State& DesktopControls::S() { return plat::GameContext::Current().Get<State>(); }

DesktopControls::Outcome DesktopControls::Handle(const InputEvent& e) {
  using T = InputEvent::Type;
  using K = InputEvent::Key;
  switch (e.type) {
    case T::FocusLost: S().focusLost = true; break;
    case T::FocusGained: S().focusLost = false; break;
    case T::Hidden: S().hidden = true; break;
    case T::Shown: S().hidden = false; break;
    case T::KeyDown:
      if (e.key == K::F11 || (e.key == K::Enter && e.alt)) return Outcome::ToggleFullscreen;
      if (e.key == K::Escape)
        return BackNav::Back() == BackNav::Step::None ? Outcome::Unused : Outcome::Used;
      if (e.key == K::Left || e.key == K::Right) {
        // Left is positive, Right negative: Shift with Right gives -1 * 0.2 * 10 = -2 degrees.
        double degrees = (e.key == K::Left ? 1 : -1) * kTurnDegrees * (e.shift ? kShiftFactor : 1);
        return TurnCue(degrees) ? Outcome::Used : Outcome::Unused;
      }
      return Outcome::Unused;
    default: return Outcome::Unused;
  }
  // Only the four window events get here, as the other cases have returned. The pause is worked
  // out from both flags, so regaining focus while still hidden does not end it.
  UpdatePause();
  return Outcome::Used;
}

bool DesktopControls::TurnCue(double degrees) {
  GameMgr* game = GameMgr::Instance();
  ClubsCtl* clubs = ClubsCtl::Instance();
  // Only the player's own aim: not during a shot, nor in a replay.
  if (!game || !clubs || game->GameState != GameState::Operate || game->isPlayVideo) return false;
  if (!clubs->view->AcceptsInput()) return false;
  // The table is seen from above: a turn about up by +a looks clockwise on screen.
  clubs->SetPowDire(ClubsCtl::RotateVer(clubs->GetPowDire(), -degrees), false);
  return true;
}

void DesktopControls::UpdatePause() { GamePause::Set(GamePause::Reason::Focus, OutOfSight()); }
