/*
 * Turns the uniform table's JSON text into two checked lists. loadBundledUniformTable finds and
 * reads the file, then hands its text to parseUniformTable, which parses it strictly and calls
 * readList for the tops and then the bottoms. The small readers check one value each and throw a
 * Fault at the first problem; parseUniformTable catches it and returns an Error with the source
 * and field. A caller thus gets a whole table or one error, never a half-filled table.
 */
#include "game/meta/uniform_table.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/resources.h"
#include "engine/core/strict_json.h"

using nlohmann::json;

namespace {

// Carries a field path and a reason from the readers up to parseUniformTable, so they can return
// plain values instead of results.
struct Fault {
  std::string field, what;
};

[[noreturn]] void fail(const std::string& field, const std::string& what) { throw Fault{field, what}; }

// A bonus far beyond the table's own (at most 6) would make units outrun the play, and a price
// beyond this could never be paid from plays; both are typing slips, not designs.
constexpr int32_t kMaxCapacity = 20;
constexpr int32_t kMaxPrice = 1'000'000;

// The reference points into obj, so the document must outlive it. An empty field marks the top
// level: a missing list is reported as "tops", a missing price as "tops[2].price".
const json& member(const json& obj, const std::string& field, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) fail(field.empty() ? std::string(key) : field + "." + key, "missing");
  return *it;
}

int32_t wholeNumber(const json& v, const std::string& field, int32_t max) {
  if (!v.is_number_integer()) fail(field, "not a whole number");
  // The range is tested at 64 bits, before the narrowing cast, so 3000000000 is refused rather
  // than wrapped. A number written as 5.0 is stored as floating point and has already failed
  // above.
  if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(max)
                             : (v.get<int64_t>() < 0 || v.get<int64_t>() > max))
    fail(field, "must be from 0 to " + std::to_string(max));
  return static_cast<int32_t>(v.get<int64_t>());
}

// Text the locker draws: one line that fits its tile or its panel (bytes of UTF-8 counted).
std::string label(const json& v, const std::string& field, size_t max) {
  if (!v.is_string()) fail(field, "not a string");
  const std::string text = v.get<std::string>();
  if (text.empty() || text.front() == ' ' || text.back() == ' ')
    fail(field, "empty, or with spaces at an end");
  // Read as unsigned char, because bytes of UTF-8 above 0x7f could be negative as plain char and
  // would then count as control characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) fail(field, "holds a control character");
  if (text.size() > max) fail(field, "longer than " + std::to_string(max) + " bytes");
  return text;
}

// Matches the whole name within one kind: "Bottum_3" gives 103 under bottoms but is refused under
// tops, and "Top_03" matches nothing.
UniformCodeNo codeNamed(const std::string& name, bool tops, const std::string& field) {
  const char* prefix = tops ? "Top_" : "Bottum_";
  for (int n = 0; n <= 6; ++n)
    if (name == prefix + std::to_string(n)) return static_cast<UniformCodeNo>(tops ? n : 100 + n);
  fail(field, "\"" + name + "\" is not one of " + prefix + "0 to " + prefix + "6");
}

ItemCapacityKind kindNamed(const std::string& name, const std::string& field) {
  if (name == "None") return ItemCapacityKind::None;
  if (name == "RunSpeed") return ItemCapacityKind::RunSpeed;
  if (name == "RotateSpeed") return ItemCapacityKind::RotateSpeed;
  fail(field, "\"" + name + "\" is not None, RunSpeed or RotateSpeed");
}

// The key is both the member to read and the start of every field path. Entries keep the order of
// the document.
std::vector<UniformEntry> readList(const json& doc, const char* key) {
  const bool tops = std::string(key) == "tops";
  const json& list = member(doc, "", key);
  const std::string listField = key;
  if (!list.is_array()) fail(listField, "not a list");
  std::vector<UniformEntry> out;
  std::set<UniformCodeNo> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = listField + "[" + std::to_string(i) + "]";
    const json& e = list[i];
    if (!e.is_object()) fail(at, "not an object");
    // Unknown fields are looked for before the required ones, so a misspelt "prise" is named
    // itself instead of being reported as a missing price.
    for (auto it = e.begin(); it != e.end(); ++it) {
      static const std::set<std::string> known = {"code",        "name",  "description", "capacityKind",
                                                  "itsCapacity", "price", "isFree"};
      if (!known.count(it.key())) fail(at + "." + it.key(), "unknown field");
    }
    UniformEntry u;
    const json& code = member(e, at, "code");
    if (!code.is_string()) fail(at + ".code", "not a string");
    u.code = codeNamed(code.get<std::string>(), tops, at + ".code");
    // insert reports false for a code already in the set; seen belongs to this call, so each list
    // is checked on its own.
    if (!seen.insert(u.code).second) fail(at + ".code", code.get<std::string>() + " appears twice");
    const json& kind = member(e, at, "capacityKind");
    if (!kind.is_string()) fail(at + ".capacityKind", "not a string");
    u.capacityKind = kindNamed(kind.get<std::string>(), at + ".capacityKind");
    u.itsCapacity = wholeNumber(member(e, at, "itsCapacity"), at + ".itsCapacity", kMaxCapacity);
    u.price = wholeNumber(member(e, at, "price"), at + ".price", kMaxPrice);
    const json& free = member(e, at, "isFree");
    if (!free.is_boolean()) fail(at + ".isFree", "not true or false");
    u.isFree = free.get<bool>();
    u.name = label(member(e, at, "name"), at + ".name", kUniformNameMax);
    u.description = label(member(e, at, "description"), at + ".description", kUniformDescriptionMax);
    out.push_back(u);
  }
  if (out.empty()) fail(listField, "holds no uniform");
  return out;
}

}  // namespace

engine::Result<UniformTable> parseUniformTable(const std::string& text, const std::string& source) {
  engine::Result<json> doc = engine::parseStrictJson(text, source);
  if (!doc) return doc.error();
  try {
    if (!doc->is_object()) throw Fault{"", "not a JSON object"};
    for (auto it = doc->begin(); it != doc->end(); ++it)
      if (it.key() != "tops" && it.key() != "bottoms") fail(it.key(), "unknown field");
    UniformTable t;
    t.tops = readList(*doc, "tops");
    t.bottoms = readList(*doc, "bottoms");
    return t;
  } catch (const Fault& f) {
    // A fault about the document as a whole has no field, and its middle part stays empty.
    return engine::Error{source, f.field.empty() ? "" : "field \"" + f.field + "\"", f.what};
  }
}

engine::Result<UniformTable> loadBundledUniformTable() {
  const std::string res = kUniformTableResource;
  const std::string file = engine::Resources::find(res);
  if (file.empty()) return engine::Error{res, "", "no such file in the content folders"};
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  // An empty file isn't a read error here; its empty text goes on to the parser.
  if (in) ss << in.rdbuf();
  if (!in.is_open() || in.bad()) return engine::Error{res, "", "cannot read the file"};
  return parseUniformTable(ss.str(), res);
}
