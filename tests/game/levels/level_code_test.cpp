// Level and play codes: every shipped level comes back from its code as the same level, a bad
// code of any kind is refused with one line, and a known play comes back as the same input.
#include "game/levels/level_code.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/resources.h"
#include "engine/storage/packed_code.h"
#include "game/levels/play_code.h"

namespace {

// Every value a level holds, compared one by one (messages name the first difference).
void expectSameLevel(const LevelFile& a, const LevelFile& b) {
  // The numbers are compared with EXPECT_EQ and not within a tolerance, so a code that rounds a
  // float fails here. The source is left out, since it tells where a level was read from and
  // differs between the two.
  EXPECT_EQ(a.lvNum, b.lvNum);
  EXPECT_EQ(a.ballPosition, b.ballPosition);
  EXPECT_EQ(a.fieldLength, b.fieldLength);
  EXPECT_EQ(a.fieldWidth, b.fieldWidth);
  EXPECT_EQ(a.leftUnitPos, b.leftUnitPos);
  EXPECT_EQ(a.rightUnitPos, b.rightUnitPos);
  // ASSERT, because the lines below dereference both sides. In a helper it returns from this
  // function alone; the calling test runs on with the failure recorded.
  ASSERT_EQ(a.starPasses.has_value(), b.starPasses.has_value());
  if (a.starPasses) {
    EXPECT_EQ(a.starPasses->second, b.starPasses->second);
    EXPECT_EQ(a.starPasses->third, b.starPasses->third);
  }
  EXPECT_EQ(a.daily, b.daily);
  // The sizes must agree before the loop, which indexes b by a's count. Opponents and their fields
  // are matched by index, so their order has to survive too.
  ASSERT_EQ(a.opponents.size(), b.opponents.size());
  for (size_t i = 0; i < a.opponents.size(); ++i) {
    const OpponentSpec &x = a.opponents[i], &y = b.opponents[i];
    SCOPED_TRACE(x.where);
    // Pointers are compared here and for the fields below, not names: both levels must point at
    // the same kind and field objects.
    EXPECT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.position, y.position);
    EXPECT_EQ(x.facingY, y.facingY);
    ASSERT_EQ(x.fields.size(), y.fields.size());
    for (size_t f = 0; f < x.fields.size(); ++f) {
      EXPECT_EQ(x.fields[f].field, y.fields[f].field);
      EXPECT_EQ(x.fields[f].value, y.fields[f].value);
    }
  }
}

// Binary mode hands over the bytes without newline translation. A file that cannot be opened gives
// an empty string and no error, so the caller checks first that the path exists.
std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::filesystem::path kKnownPlays = std::filesystem::path(ORC_CONTENT_DIR) / "../tests/e2e/data/events";

}  // namespace

TEST(LevelCode, EveryShippedLevelComesBackTheSameAndShort) {
  size_t longest = 0;
  for (int n = 1; n <= kLevelCount; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    engine::Result<LevelFile> lv = loadBundledLevel(n);
    ASSERT_TRUE(lv) << lv.error().message();
    const std::string code = levelCode(*lv);
    longest = std::max(longest, code.size());
    // rfind from 0 can match only at index 0, so this tests the prefix: the kind of code (L), its
    // version (1) and a dot.
    EXPECT_EQ(code.rfind("L1.", 0), 0u);
    engine::Result<LevelFile> back = parseLevelCode(code);
    ASSERT_TRUE(back) << back.error().message();
    expectSameLevel(*lv, *back);
    // The same level gives the same code, and its text form reads back the same too.
    EXPECT_EQ(levelCode(*back), code);
    engine::Result<LevelFile> fromText = parseLevelFile(levelFileText(*lv), "text");
    ASSERT_TRUE(fromText) << fromText.error().message();
    expectSameLevel(*lv, *fromText);
  }
  // Short enough for a chat line or a small QR code.
  EXPECT_LE(longest, 210u);
}

TEST(LevelCode, ValuesOffTheTwentiethsAndEveryOptionalPartSurvive) {
  // Steps of 0.05 stand beside values between them: 47.5 is 950 twentieths, but 0.3333 is 6.666
  // and 123.456 is 2469.12. The exact comparison would catch the latter being rounded to a step.
  // One unit spot is given and the other is null, so each must be recorded as present or absent by
  // itself.
  engine::Result<LevelFile> lv = parseLevelFile(R"({
      "lvNum": 9, "ball": { "position": [0.3333, 0.1, -1.27] },
      "fieldLength": 123.456, "fieldWidth": 47.5,
      "leftUnitPos": [-7.123, 12], "rightUnitPos": null,
      "starPasses": [3, 7], "daily": "2026-12-24",
      "opponents": [ { "kind": "RoundKeepOppCS", "position": [-0.01, 0.05, 33.3], "facingY": 91.7,
                       "fields": { "unitLeapSpeed": 18.25, "unitKeepRange": 4.2 } } ] })",
                                                "made.json");
  ASSERT_TRUE(lv) << lv.error().message();
  engine::Result<LevelFile> back = parseLevelCode(levelCode(*lv));
  ASSERT_TRUE(back) << back.error().message();
  expectSameLevel(*lv, *back);
}

TEST(LevelCode, BadCodesAreRefusedWithOneLine) {
  engine::Result<LevelFile> lv = loadBundledLevel(8);
  ASSERT_TRUE(lv);
  const std::string good = levelCode(*lv);
  std::string changed = good;
  // Swaps in 'A', or 'B' where an 'A' already stands, so the code differs whatever level 8 encodes
  // to, with its length unchanged.
  changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
  // A code that declares far more bytes than a level may hold: refused before anything inflates.
  std::string lying(4, '\0');
  // 2 to the 40th is 1,099,511,627,776 bytes, declared with two bytes of data behind it. The code
  // is put together by hand with base64url so that the size can disagree with the data.
  engine::ByteWriter size;
  size.varint(1ull << 40);
  lying += size.bytes() + "xx";
  const std::string hugeCode = std::string(kLevelCodeTag) + "." + engine::base64url(lying);
  // A code whose level reads but breaks the level rules (a kind index past the table).
  engine::ByteWriter badKind;
  // The level's plain bytes, before packing. Cases below add an 'x' or halve them and then call
  // packCode, so the packing is sound and the refusal has to come from reading the level.
  writeLevelBytes(badKind, *lv);
  std::string bytes = badKind.bytes();
  // A daily level's day as bytes that are no text (the fuzzer's find: the reader threw on them).
  LevelFile notADay = *lv;
  // Ten bytes, as long as a real date. F4 opens a four-byte UTF-8 sequence and needs a byte from
  // 80 to 8F after it, so a second F4 makes the text invalid.
  notADay.daily = "20\xF4\xF4-01-01";
  engine::ByteWriter dayBytes;
  writeLevelBytes(dayBytes, notADay);
  struct Case {
    const char* name;
    std::string code;
    const char* says;
  };
  // substr(3) drops "L1.", so another tag goes in front of an unchanged body and only the tag can
  // be at fault. The '*' replaces the character at index 10, which keeps the length.
  const Case cases[] = {
      {"empty", "", "empty"},
      {"no tag", "hello", "not a code"},
      {"another kind", "P1." + good.substr(3), "not this kind of code"},
      {"a later version", "L2." + good.substr(3), "another version"},
      {"cut short", good.substr(0, good.size() - 8), "damaged"},
      {"cut to a few characters", good.substr(0, 12), "cut short"},
      {"only the tag", "L1.", "cut short"},
      {"a changed character", changed, "damaged"},
      {"a character outside base64url", good.substr(0, 10) + "*" + good.substr(11), "damaged"},
      {"bytes after the level", engine::packCode(kLevelCodeTag, bytes + "x"), "bytes after"},
      {"a level cut inside", engine::packCode(kLevelCodeTag, bytes.substr(0, bytes.size() / 2)), "damaged"},
      {"far too long", "L1." + std::string(engine::kMaxPackedCodeChars, 'A'), "longer than"},
      {"a day that is no text", engine::packCode(kLevelCodeTag, dayBytes.bytes()), "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Result<LevelFile> got = parseLevelCode(c.code, "pasted code");
    ASSERT_FALSE(got);
    const std::string m = got.error().message();
    EXPECT_NE(m.find("pasted code"), std::string::npos) << m;
    EXPECT_NE(m.find(c.says), std::string::npos) << m;
    EXPECT_EQ(m.find('\n'), std::string::npos) << m;
  }
  engine::Result<LevelFile> sized = parseLevelCode(hugeCode, "pasted code");
  ASSERT_FALSE(sized);
  EXPECT_NE(sized.error().message().find("more than a code may hold"), std::string::npos)
      << sized.error().message();
}

TEST(LevelCode, ACodeIsHeldToTheLevelFileRules) {
  // Well packed, but its pitch is too small for a level: the parser's own message comes back.
  engine::Result<LevelFile> lv = loadBundledLevel(1);
  ASSERT_TRUE(lv);
  LevelFile bad = *lv;
  bad.fieldWidth = -5.0f;
  // levelCode encodes the width of -5 as it stands, so the refusal must come from parseLevelCode.
  engine::Result<LevelFile> got = parseLevelCode(levelCode(bad), "pasted code");
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().message().find("fieldWidth"), std::string::npos) << got.error().message();
}

TEST(PlayCode, EachKnownPlayComesBackAsTheSameInput) {
  // Levels with no recorded play are skipped, so this count keeps the test from passing when the
  // folder is missing or empty.
  int plays = 0;
  for (int n = 1; n <= kLevelCount; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.script", n);
    const auto path = kKnownPlays / name;
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(name);
    ++plays;
    engine::Result<LevelFile> lv = loadBundledLevel(n);
    ASSERT_TRUE(lv);
    engine::Result<engine::InputScript> script = engine::InputScript::parse(readText(path), name);
    ASSERT_TRUE(script) << script.error().message();
    engine::Result<std::string> code = playCode(*lv, 7, *script);
    ASSERT_TRUE(code) << code.error().message();
    engine::Result<PlayCode> back = parsePlayCode(*code);
    ASSERT_TRUE(back) << back.error().message();
    expectSameLevel(*lv, back->level);
    EXPECT_EQ(back->seed, 7u);
    const auto &a = script->events(), &b = back->script.events();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].time, b[i].time);
      EXPECT_EQ(a[i].device, b[i].device);
      EXPECT_EQ(a[i].action, b[i].action);
      EXPECT_EQ(a[i].onPitch, b[i].onPitch);
      EXPECT_EQ(a[i].point, b[i].point);
    }
  }
  EXPECT_GT(plays, 0) << "no known plays found in " << kKnownPlays;
}

TEST(PlayCode, EveryKindOfInputSurvivesAndFinerInputIsRefused) {
  engine::Result<LevelFile> lv = loadBundledLevel(2);
  ASSERT_TRUE(lv);
  // One script mixes mouse, touch, key and pad events, with points in px and on the pitch, so an
  // event read with the wrong length would also spoil those after it.
  engine::Result<engine::InputScript> all = engine::InputScript::parse(
      "0.5 mouse down px 640 360\n0.6 mouse move pitch -3.25 20\n0.7 mouse up pitch 3 20.125\n"
      "1.0 touch 7 began px 100 200\n1.1 touch 7 ended px 101 201\n1.2 key down space\n1.3 key up space\n"
      "1.4 pad added\n1.5 pad down a\n1.6 pad stick 0.5 -1\n1.7 pad up start\n1.8 pad removed\n",
      "all.script");
  ASSERT_TRUE(all) << all.error().message();
  engine::Result<std::string> code = playCode(*lv, 123456789, *all, PlayBonuses{2.0f, 0.75f});
  ASSERT_TRUE(code) << code.error().message();
  engine::Result<PlayCode> back = parsePlayCode(*code);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(back->seed, 123456789u);
  EXPECT_EQ(back->bonuses, (PlayBonuses{2.0f, 0.75f}));
  ASSERT_EQ(back->script.events().size(), all->events().size());
  for (size_t i = 0; i < all->events().size(); ++i) {
    const auto &a = all->events()[i], &b = back->script.events()[i];
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.device, b.device);
    EXPECT_EQ(a.action, b.action);
    EXPECT_EQ(a.button, b.button);
    EXPECT_EQ(a.finger, b.finger);
    EXPECT_EQ(a.phase, b.phase);
    EXPECT_EQ(a.point, b.point);
  }

  // A time with six decimals is finer than the code takes. It must be refused, since a rounded
  // time would come back as different input.
  engine::Result<engine::InputScript> fine =
      engine::InputScript::parse("0.123456 mouse down pitch 0 10\n", "fine.script");
  ASSERT_TRUE(fine);
  EXPECT_FALSE(playCode(*lv, 1, *fine));

  // A play code is not a level code, and the other way round.
  EXPECT_FALSE(parseLevelCode(*code));
  EXPECT_FALSE(parsePlayCode(levelCode(*lv)));
}
