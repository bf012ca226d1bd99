#pragma once
// Where the level scene builder finds how to build each opponent kind a level names. The
// opponent templates (game/scenes/opponent_templates.h) fill it in by defining
//
//   void registerOpponentKinds(OpponentRegistry& registry);
//
// which OpponentRegistry::instance() calls once, as soon as that header exists; the level
// builder itself needs no edit when a kind is added. A kind that nobody registered is still a
// valid name in a level file: the builder logs that it skipped it.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

struct OpponentKind {
  // Sets up a fresh opponent on `root`, which the builder has already named after the kind,
  // placed, turned to its facing and tagged "Enemy". Children, components, template fields.
  std::function<void(engine::GameObject& root)> build;
  // Applies one entry of the level's "fields" to the built opponent. Returns "" when applied,
  // otherwise what is wrong ("unknown field", "expected a number from 0 to 40, got -2"); the
  // builder adds the file and the field name. Empty: the kind takes no overrides.
  std::function<std::string(engine::GameObject& root, const std::string& name, const nlohmann::json& value)>
      applyField;
};

class OpponentRegistry {
 public:
  // The game's registry, with every kind of the opponent templates in it.
  static OpponentRegistry& instance();

  void add(std::string kind, OpponentKind k);
  const OpponentKind* find(std::string_view kind) const;
  bool empty() const { return kinds_.empty(); }
  const std::map<std::string, OpponentKind, std::less<>>& kinds() const { return kinds_; }

 private:
  std::map<std::string, OpponentKind, std::less<>> kinds_;
};
