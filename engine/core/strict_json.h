#pragma once
// JSON text from a file we read, checked more strictly than the JSON grammar: a UTF-8 byte-order
// mark at the start is accepted (editors add one), a NUL byte anywhere is refused (the parser
// would take it for the end and ignore the rest), a key given twice in one object is refused
// (the second would silently win), and so is a number too large for a double. Every fault is an
// Error naming `source` and the place: "line 3, column 7" for text that is not JSON or a NUL,
// field "tops[2].price" for a repeated key. `kind` names the file in the NUL message
// ("a NUL byte; a level file is text"). Nesting deeper than kMaxJsonDepth arrays and objects is
// refused at its place too: no file of ours comes near it, and a value nested without end would
// take a recursive walk (a dump, a copy) down with it.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

Result<nlohmann::json> parseStrictJson(std::string_view text, const std::string& source,
                                       const char* kind = "JSON file");

}  // namespace engine
