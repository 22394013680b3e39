#pragma once
// Interface effects; the value is also the template's file-name suffix.
#include <cstdint>

/// Interface effects, created by EffectMgr from "Prefabs/UIEffect/UIEffect_<value>".
enum class UIEffectType : int32_t {
  AllCombo = 10000,
  ComboShow = 10001,
  ComboInterrupt = 10002,
  MainBallProtectLight = 10003,
  ClickBall = 10004,
  Text = 10005,
  BallShow = 10006,
  GoldPrompt = 10007,
  UsePhy = 10008,
  AddItem_LengtheningLine = 10009,
  AddItem_RegretBall = 10010,
  AddItem_MoveMainBall = 10011,
  CrownFlyChest = 10012,
};
