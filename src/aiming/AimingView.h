#pragma once
// What the aiming controls ask of the play screen around them and of the trajectory preview.
// The screens build on aiming, so they implement this interface and hand it to AimingUI; a
// run without a play screen keeps PreviewAimingView. A new call is added here and to every
// view, so a call that no view implements does not compile.

/// The interface the cue, the power bar and the spin picker talk to.
class AimingView {
 public:
  virtual ~AimingView() = default;

  /// The play screen accepts input now (interactable, no window on top).
  virtual bool AcceptsInput() = 0;
  /// The power bar takes a press now: as AcceptsInput, and also under a window that covers only
  /// the table (the shot then closes it).
  virtual bool AcceptsPowerBar() = 0;
  /// Mirrors the spin point on the play screen's small cue-ball icon (-1..1 per axis).
  virtual void SetRedPoint(double x, double y) = 0;
  /// Closes the spin window (the picker asks when the shot is fired).
  virtual void HideSpinWindow() = 0;
  /// A trajectory preview at a power (-1: half power).
  virtual void SimulatePath(double power) = 0;
  /// Hides the trajectory preview's line.
  virtual void HideBendLine() = 0;
};
