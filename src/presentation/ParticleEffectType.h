#pragma once
// Particle effects of the table scene; the value is also the template's file-name suffix.
#include <cstdint>

/// Particle effects, created by EffectMgr from "Prefabs/ParticleEffect/ParticleEffect_<value>".
enum class ParticleEffectType : int32_t {
  Goal = 10000,          ///< a ball drops into a pocket
  Goal_Special = 10001,
  Area0 = 10010,         ///< the cue ball rests in ring 0 of the landing area
  Area1 = 10011,         ///< ... ring 1
  Area2 = 10012,         ///< ... ring 2
  BallSelect = 10013,    ///< a ball is picked to aim at, or the cue ball comes back
  SpecialBall = 10014,
  HollowBall = 10015,
};
