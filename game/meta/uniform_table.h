#pragma once
// The locker's carousel contents (content/uniforms.json): what a scene editor would have set on
// each carousel element, in carousel order.
//   { "tops":    [ { "code": "Top_0", "name": "Home Blue", "description": "The side's own ...",
//                    "capacityKind": "None", "itsCapacity": 0, "price": 0, "isFree": true }, ... ],
//     "bottoms": [ { "code": "Bottum_1", "capacityKind": "RunSpeed", ... }, ... ] }
// Every key is required; codes are the uniform names (tops Top_0..Top_6 under "tops", bottoms
// Bottum_0..Bottum_6 under "bottoms"), each at most once; capacityKind is None, RunSpeed or
// RotateSpeed; itsCapacity and price are whole numbers from 0; name (at most 16 bytes) and
// description (at most 48) are what the locker shows, one line each. A fault gives one line naming the
// file and the field: `uniforms.json: field "tops[2].price": ...`.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "game/meta/uniform_types.h"

struct UniformEntry {
  UniformCodeNo code = UniformCodeNo::None;
  ItemCapacityKind capacityKind = ItemCapacityKind::None;
  int32_t itsCapacity = 0;
  int32_t price = 0;
  bool isFree = false;
  std::string name;
  std::string description;
};

struct UniformTable {
  std::vector<UniformEntry> tops;
  std::vector<UniformEntry> bottoms;
};

inline constexpr const char* kUniformTableResource = "uniforms.json";

// Checked strictly: duplicate keys, unknown fields, itsCapacity 0..20 and price 0..1000000.
inline constexpr size_t kUniformNameMax = 16;
inline constexpr size_t kUniformDescriptionMax = 48;
engine::Result<UniformTable> parseUniformTable(const std::string& text, const std::string& source);
// The bundled table, found through engine::Resources.
engine::Result<UniformTable> loadBundledUniformTable();
