#pragma once
// The uniform codes and capacity kinds the locker and its stored choices speak.
#include <cstdint>

// A code from 0 to 99 is a top, 100 or more a bottom, a negative code none. Top n and bottom
// 100 + n share kit picture n.
enum class UniformCodeNo : int32_t {
  None = -1,
  Top_0 = 0,
  Top_1 = 1,
  Top_2 = 2,
  Top_3 = 3,
  Top_4 = 4,
  Top_5 = 5,
  Top_6 = 6,
  Bottum_0 = 100,
  Bottum_1 = 101,
  Bottum_2 = 102,
  Bottum_3 = 103,
  Bottum_4 = 104,
  Bottum_5 = 105,
  Bottum_6 = 106,
};

enum class ItemCapacityKind : int32_t { None = 0, RunSpeed = 1, RotateSpeed = 2 };
