// The locker's carousel file: the bundled one loads with a sensible progression, and each kind
// of fault is reported with the file and the field.
#include "game/meta/uniform_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/world.h"
#include "game/menus/uniform_locker_scene.h"
#include "game/meta/uniform_group.h"

namespace {

// Builds a whole carousel document around the tops list a case hands in. The default bottoms list
// is valid, so a fault put in the tops is the only one in the text. Its raw string spans three
// lines, and two of the expected messages below count on that layout: changing the line breaks or
// the indent moves the line and column they name.
std::string table(const std::string& tops, const std::string& bottoms = R"([{"code": "Bottum_0",
    "capacityKind": "None", "itsCapacity": 0, "price": 0, "isFree": true, "name": "White",
    "description": "Plain white shorts"}])") {
  // Both lists are pasted in as raw text, unchecked, so a case can also pass something that is no
  // list, such as {} or [3].
  return R"({"tops": )" + tops + R"(, "bottoms": )" + bottoms + "}";
}

// Wraps the fields of one uniform in a list of one, which is why the messages for these cases name
// tops[0].
std::string top(const std::string& fields) { return "[{" + fields + "}]"; }

// Fields only, without braces, so that a case can append another field, repeat the whole entry, or
// offer it as a bottom.
const char* kGoodTop =
    R"("code": "Top_0", "capacityKind": "RunSpeed", "itsCapacity": 1, "price": 10, "isFree": false,)"
    R"( "name": "Blue", "description": "A blue shirt")";
// A good top without its texts, for the cases about them.
const char* kBareTop =
    R"("code": "Top_1", "capacityKind": "RunSpeed", "itsCapacity": 1, "price": 10, "isFree": false)";

}  // namespace

TEST(UniformTable, TheBundledCarouselsStartFreeAndClimbInPriceAndCapacity) {
  auto t = loadBundledUniformTable();
  ASSERT_TRUE(t) << t.error().message();
  for (const auto* list : {&t->tops, &t->bottoms}) {
    // Stops the test on a wrong size, since front() on an empty list is undefined and tops[1] is
    // read after the loop.
    ASSERT_EQ(list->size(), 7u);
    EXPECT_TRUE(list->front().isFree);
    EXPECT_EQ(list->front().itsCapacity, 0);
    // Tops are numbered from 0 and bottoms from 100, so the remainder is 0 for the first code of
    // either list.
    EXPECT_EQ(static_cast<int>(list->front().code) % 100, 0);
    // A fresh set for each list: a top and a bottom may share a name, two tops may not.
    std::set<std::string> names;
    for (const UniformEntry& u : *list) {
      EXPECT_FALSE(u.description.empty()) << u.name;
      EXPECT_TRUE(names.insert(u.name).second) << u.name << " is given twice";
    }
    for (size_t i = 1; i < list->size(); ++i) {
      EXPECT_FALSE((*list)[i].isFree);
      // Strictly greater, so two neighbours at the same price fail too.
      EXPECT_GT((*list)[i].price, (*list)[i - 1].price);
      // The capacity equals the place in the list: the seventh entry, index 6, must give 6.
      EXPECT_EQ((*list)[i].itsCapacity, static_cast<int>(i));
    }
  }
  EXPECT_GE(t->tops[1].price, 100);
}

TEST(UniformTable, TheBundledLockerHasOneElementPerEntry) {
  engine::World world;
  engine::GameObject& g = buildUniformLocker(world, nullptr);
  auto* group = g.getComponent<UniformGroupCS>();
  ASSERT_NE(group, nullptr);
  // The last top sits at index 6 and so gives 6. A code that is not on the carousel reads as 0, so
  // this line and the next prove more than the check of Top_0.
  EXPECT_EQ(group->TakeUniformCapacity(UniformCodeNo::Top_6), 6);
  EXPECT_EQ(group->TakeUniformCapacity(UniformCodeNo::Bottum_4), 4);
  EXPECT_EQ(group->TakeUniformCapacity(UniformCodeNo::Top_0), 0);
}

TEST(UniformTable, FaultsNameTheFileAndTheField) {
  struct Case {
    // A std::string and not a C string, because one case holds a NUL byte and is built with an
    // explicit length.
    std::string text;
    std::string message;
  };
  const std::string good = std::string("[{") + kGoodTop + "}]";
  // Many cases leave out name and description yet expect a fault in code, capacityKind,
  // itsCapacity, price or isFree. They hold only while the parser reports those fields before the
  // missing texts. The price 3000000000 does not fit a 32-bit int, so its range has to be checked
  // before any narrowing.
  const Case cases[] = {
      {"{\"tops\": [", "u.json: line 1, column 11: not valid JSON (syntax error"},
      {"[1]", "u.json: not a JSON object"},
      {R"({"bottoms": []})", "u.json: field \"tops\": missing"},
      {table(good) + "x", "u.json: line 3, column 43: not valid JSON (syntax error"},
      {R"({"tops": [], "bottoms": [], "extra": 1})", "u.json: field \"extra\": unknown field"},
      {table("{}"), "u.json: field \"tops\": not a list"},
      {table("[]"), "u.json: field \"tops\": holds no uniform"},
      {table("[3]"), "u.json: field \"tops[0]\": not an object"},
      {table(top(R"("capacityKind": "None", "itsCapacity": 0, "price": 0, "isFree": true)")),
       "u.json: field \"tops[0].code\": missing"},
      {table(top(
           R"("code": "Bottum_0", "capacityKind": "None", "itsCapacity": 0, "price": 0, "isFree": true)")),
       "u.json: field \"tops[0].code\": \"Bottum_0\" is not one of Top_0 to Top_6"},
      {table(good, "[{" + std::string(kGoodTop) + "}]"),
       "u.json: field \"bottoms[0].code\": \"Top_0\" is not one of Bottum_0 to Bottum_6"},
      {table("[{" + std::string(kGoodTop) + "}, {" + kGoodTop + "}]"),
       "u.json: field \"tops[1].code\": Top_0 appears twice"},
      {table(top(R"("code": 0, "capacityKind": "None", "itsCapacity": 0, "price": 0, "isFree": true)")),
       "u.json: field \"tops[0].code\": not a string"},
      {table(
           top(R"("code": "Top_1", "capacityKind": "Speed", "itsCapacity": 0, "price": 0, "isFree": true)")),
       "u.json: field \"tops[0].capacityKind\": \"Speed\" is not None, RunSpeed or RotateSpeed"},
      {table(
           top(R"("code": "Top_1", "capacityKind": "None", "itsCapacity": 1.5, "price": 0, "isFree": true)")),
       "u.json: field \"tops[0].itsCapacity\": not a whole number"},
      {table(top(
           R"("code": "Top_1", "capacityKind": "None", "itsCapacity": 0, "price": -300, "isFree": true)")),
       "u.json: field \"tops[0].price\": must be from 0 to 1000000"},
      {table(top(
           R"("code": "Top_1", "capacityKind": "None", "itsCapacity": 0, "price": 3000000000, "isFree": true)")),
       "u.json: field \"tops[0].price\": must be from 0 to 1000000"},
      {table(top(R"("code": "Top_1", "capacityKind": "None", "itsCapacity": 0, "price": 0, "isFree": 1)")),
       "u.json: field \"tops[0].isFree\": not true or false"},
      {table(top(std::string(kGoodTop) + R"(, "colour": "red")")),
       "u.json: field \"tops[0].colour\": unknown field"},
      // A bonus this large made the units outrun every play, which then never ended.
      {table(top(R"("code": "Top_1", "capacityKind": "RunSpeed", "itsCapacity": 2147483647, "price": 0,)"
                 R"( "isFree": true)")),
       "u.json: field \"tops[0].itsCapacity\": must be from 0 to 20"},
      // The second "price" used to win silently.
      {table(top(std::string(kGoodTop) + R"(, "price": 5)")),
       "u.json: field \"tops[0].price\": the key appears twice"},
      {R"({"tops": [], "tops": []})", "u.json: field \"tops\": the key appears twice"},
      {table(good) + std::string("\0{", 2), "u.json: line 3, column 43: a NUL byte; a JSON file is text"},
      {table(top(std::string(kBareTop) + R"(, "description": "d")")),
       "u.json: field \"tops[0].name\": missing"},
      {table(top(std::string(kBareTop) + R"(, "name": "", "description": "d")")),
       "u.json: field \"tops[0].name\": empty, or with spaces at an end"},
      {table(top(std::string(kBareTop) + R"(, "name": "A very long shirt name", "description": "d")")),
       "u.json: field \"tops[0].name\": longer than 16 bytes"},
      {table(top(std::string(kBareTop) + R"(, "name": "Red", "description": "two\nlines")")),
       "u.json: field \"tops[0].description\": holds a control character"},
      {table(top(std::string(kBareTop) + R"(, "name": "Red", "description": 5)")),
       "u.json: field \"tops[0].description\": not a string"},
  };
  for (const Case& c : cases) {
    auto t = parseUniformTable(c.text, "u.json");
    ASSERT_FALSE(t) << c.text;
    const std::string error = t.error().message();
    // rfind from position 0 can match only at the very start, so this is a prefix test: the detail
    // that follows, such as the rest of a syntax error, is left free.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error << "\nfor: " << c.text;
    // The message must stay on one line even when the input does not, as with the description
    // whose \n escape JSON decodes to a real line break.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // An editor's byte-order mark is no fault.
  auto ok = parseUniformTable("\xEF\xBB\xBF" + table(good), "u.json");
  ASSERT_TRUE(ok) << ok.error().message();
  // From here on the values of kGoodTop must come back unchanged, and the last check reads the
  // default bottom of table().
  EXPECT_EQ(ok->tops[0].code, UniformCodeNo::Top_0);
  EXPECT_EQ(ok->tops[0].capacityKind, ItemCapacityKind::RunSpeed);
  EXPECT_EQ(ok->tops[0].price, 10);
  EXPECT_EQ(ok->tops[0].name, "Blue");
  EXPECT_EQ(ok->tops[0].description, "A blue shirt");
  EXPECT_EQ(ok->bottoms[0].code, UniformCodeNo::Bottum_0);
}
