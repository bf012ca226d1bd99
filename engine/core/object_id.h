#pragma once
#include <cstdint>

namespace engine {

// Generational handle of a scene object: the slot index and the generation it was made in.
// A removed object's slot moves to a new generation, so old handles read as missing.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation
  bool valid() const { return generation != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace engine
