/*
 * Holds the one table of opponent kinds by name, filled on first use if the templates header is
 * present and left empty otherwise.
 */
#include "game/scenes/opponent_registry.h"

// The opponent templates plug in here once they exist (see the header).
#if __has_include("game/scenes/opponent_templates.h")
#include "game/scenes/opponent_templates.h"
#define ORC_HAVE_OPPONENT_TEMPLATES 1
#endif

OpponentRegistry& OpponentRegistry::instance() {
  static OpponentRegistry registry = [] {
    OpponentRegistry r;
#ifdef ORC_HAVE_OPPONENT_TEMPLATES
    // Gets the local r because calling instance() here would re-enter the unfinished static.
    registerOpponentKinds(r);
#endif
    return r;
  }();
  return registry;
}

void OpponentRegistry::add(std::string kind, OpponentKind k) { kinds_[std::move(kind)] = std::move(k); }

const OpponentKind* OpponentRegistry::find(std::string_view kind) const {
  auto it = kinds_.find(kind);
  return it == kinds_.end() ? nullptr : &it->second;
}
