#pragma once
// One uniform on a locker carousel element: its code, the bonus it gives and its price, and
// whether the player owns it (free, or bought and stored under "u_" + code).
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "game/meta/uniform_types.h"

class UniformInformCS : public engine::Behaviour {
 public:
  UniformCodeNo uniformCode = UniformCodeNo::None;
  ItemCapacityKind capacityKind = ItemCapacityKind::None;
  int32_t itsCapacity = 0;
  int32_t price = 0;
  bool isFree = false;
  // Our additions: what the locker calls it and says of it.
  std::string displayName;
  std::string description;

  void awake() override;

  // Owned: free, or bought on this device.
  bool IsUnlocked();
  // Stores the uniform as bought; false for an element without a code or when the save fails.
  bool Unlock();
  // The unlock key, "u_" + code ("" for None).
  const std::string& codeName();

 private:
  void BuildCodeName();

  std::string _sb;
  std::string _codeName;
  bool _codeNameBuilt = false;
};
