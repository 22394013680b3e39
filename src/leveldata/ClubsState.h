#pragma once
// Where a cue is listed.
#include <cstdint>

/// ShopSale: in the shop; NotForSale: listed only once owned (chest cues); Not: never listed.
enum class ClubsState : int32_t { ShopSale = 0, NotForSale = 1, Not = 2 };
