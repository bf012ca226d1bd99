#include "game/levels/opponent_kinds.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/look/opponent_templates.h"
#include "game/units/goal_keeper.h"
#include "game/units/line_keep_opp.h"
#include "game/units/opp_unit1.h"
#include "game/units/round_keep_opp.h"

namespace {

template <class M>
struct MemberOf;
template <class C, class V>
struct MemberOf<V C::*> {
  using type = C;
};

// Sets a float field of the root's behaviour; a root without that behaviour is left as it is.
template <auto Member>
void setField(engine::GameObject& root, float value) {
  using Behaviour = typename MemberOf<decltype(Member)>::type;
  if (Behaviour* b = root.getComponent<Behaviour>()) b->*Member = value;
}

}  // namespace

const std::vector<OpponentKind>& opponentKinds() {
  // Ranges: a catch radius or catch distance past 5 units reaches across a lane, a speed past 60
  // crosses the pitch in a second, and the keepers' ranges stay inside a pitch of default size.
  // Reaches (the level checker's): a field orc stretches little across a path but dashes from up
  // to 11 units at a ball that has stopped (the receiver is usually there first); the keepers
  // leap or dive across a path, and a round keeper runs from 7 units at a stopped ball.
  static const std::vector<OpponentKind> kinds = {
      {.name = "OppUnit1CS",
       .label = "Field orc",
       .type = UnitCharType::Opp1,
       .build = buildOppUnit1,
       .fields = {{"unitRadius", 0.05f, 5.0f, setField<&OppUnit1CS::unitRadius>, "Catch radius"},
                  {"catchForwadDist", 0.0f, 5.0f, setField<&OppUnit1CS::catchForwadDist>, "Catch reach"},
                  {"unitLeapSpeed", 0.1f, 60.0f, setField<&OppUnit1CS::unitLeapSpeed>, "Slide speed"}},
       .references = {"tr_slidingLeg", "tr_unitObj", "an_anim", "go_skidSpike"},
       .templatePath = "OPP/OppUnit1CS",
       .poolPath = "UNIT/OPP1",
       .pathReach = 1.0f,
       .landingReach = 6.0f},
      {.name = "LineKeepOppCS",
       .label = "Line keeper",
       .type = UnitCharType::LineKeeperOrc,
       .build = buildLineKeepOpp,
       .fields = {{"itsRadius", 0.05f, 5.0f, setField<&LineKeepOppCS::itsRadius>, "Catch radius"},
                  {"catchForwadDist", 0.0f, 5.0f, setField<&LineKeepOppCS::catchForwadDist>, "Catch reach"},
                  {"itsLeapSpeed", 0.1f, 60.0f, setField<&LineKeepOppCS::itsLeapSpeed>, "Leap speed"},
                  {"itsBlocRangeZ", 0.0f, 100.0f, setField<&LineKeepOppCS::itsBlocRangeZ>, "Blocks ahead"}},
       .references = {"tr_unitObj", "go_leapPivot", "an_anim", "go_skidSpike"},
       .templatePath = "OPP/LineKeepOppCS",
       .poolPath = "UNIT/OPP2",
       .pathReach = 3.2f,
       .landingReach = 3.0f},
      {.name = "RoundKeepOppCS",
       .label = "Round keeper",
       .type = UnitCharType::RoundKeeperOrc,
       .build = buildRoundKeepOpp,
       .fields = {{"unitRadius", 0.05f, 5.0f, setField<&RoundKeepOppCS::unitRadius>, "Catch radius"},
                  {"catchForwadDist", 0.0f, 5.0f, setField<&RoundKeepOppCS::catchForwadDist>, "Catch reach"},
                  {"unitLeapSpeed", 0.1f, 60.0f, setField<&RoundKeepOppCS::unitLeapSpeed>, "Leap speed"},
                  {"unitKeepRange", 0.0f, 50.0f, setField<&RoundKeepOppCS::unitKeepRange>, "Guarded circle"}},
       .references = {"tr_slidingLeg", "tr_unitObj", "an_anim", "go_skidSpike", "go_leapLine"},
       .templatePath = "OPP/RoundKeepOppCS",
       .poolPath = "",
       .pathReach = 2.8f,
       .landingReach = 4.0f},
      {.name = "GoalKeeperCS",
       .label = "Goalkeeper",
       .type = UnitCharType::GoalKeeper,
       .build = buildGoalKeeper,
       .fields = {{"unitRadius", 0.05f, 5.0f, setField<&GoalKeeperCS::unitRadius>, "Catch radius"},
                  {"itsMoveSpeed", 0.1f, 60.0f, setField<&GoalKeeperCS::itsMoveSpeed>, "Move speed"},
                  {"catchForwadDist", 0.0f, 5.0f, setField<&GoalKeeperCS::catchForwadDist>, "Catch reach"}},
       .references = {"tr_unitObj", "an_anim", "go_leapLine", "go_skidSpike"},
       .templatePath = "OPP/GoalKeeperCS",
       .poolPath = "",
       .pathReach = 3.4f,
       .landingReach = 4.0f},
  };
  return kinds;
}

const OpponentField* OpponentKind::field(std::string_view fieldName) const {
  for (const OpponentField& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

bool OpponentKind::isReference(std::string_view fieldName) const {
  for (std::string_view r : references)
    if (r == fieldName) return true;
  return false;
}

const OpponentKind* findOpponentKind(std::string_view name) {
  for (const OpponentKind& k : opponentKinds())
    if (k.name == name) return &k;
  return nullptr;
}

const OpponentKind* findOpponentKind(UnitCharType type) {
  for (const OpponentKind& k : opponentKinds())
    if (k.type == type) return &k;
  return nullptr;
}

std::string opponentKindList() {
  std::string list;
  for (const OpponentKind& k : opponentKinds()) {
    if (!list.empty()) list += ", ";
    list += k.name;
  }
  return list;
}

void registerOpponentTemplates(engine::World& world) {
  for (const OpponentKind& k : opponentKinds()) {
    for (const std::string& path : {k.templatePath, k.poolPath})
      if (!path.empty() && !world.loadPrefab(path)) world.registerPrefab(path, k.build);
  }
}
