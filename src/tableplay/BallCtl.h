#pragma once
// Controller of an object ball.
#include "tableplay/BallCtlBase.h"

/// An object ball (solid, striped or the black ball). Its spin is capped like every object ball.
class BallCtl : public BallCtlBase {
 public:
  void Awake() override;
};
