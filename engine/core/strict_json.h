#pragma once
// JSON text from a file we read, checked more strictly than the JSON grammar: a UTF-8 byte-order
// mark at the start is accepted (editors add one), a NUL byte anywhere is refused (text after it
// would otherwise be silently ignored by some readers), and a key given twice in one object is
// refused (the second would silently win). Every fault is an Error naming `source` and the
// place: "line 3, column 7" for text that is not JSON, field "tops[2].price" for a duplicate.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace engine {

Result<nlohmann::json> parseStrictJson(std::string_view text, const std::string& source);

// `base` + ".key" or "[i]", the field names messages use ("opponents[2].fields").
std::string fieldPath(const std::string& base, std::string_view key);
std::string fieldPath(const std::string& base, std::size_t index);

}  // namespace engine
