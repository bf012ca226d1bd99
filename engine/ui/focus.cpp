#include "engine/ui/focus.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

struct FocusState {
  Ref<Behaviour> focused;
  bool visible = false;
  int stickDir = -1;  // the direction the stick is held in (-1: at rest), so a tilt moves once
  std::vector<Canvas*> canvases;
  std::vector<Behaviour*> controls;
};
// The focus belongs to the world (its run state), as the pointer's held controls do.
FocusState& focusState() { return World::current().runState<FocusState>(); }

bool takesFocus(Behaviour* b) {
  if (!b->isActiveAndEnabled() || !b->gameObject().getComponent<RectTransform>()) return false;
  if (auto* btn = dynamic_cast<UiButton*>(b))
    return btn->interactable && btn->keyTarget && btn->onClick != nullptr;
  if (auto* tg = dynamic_cast<UiToggle*>(b)) return tg->interactable;
  return false;
}

void collect(GameObject& g, std::vector<Behaviour*>& out) {
  if (!g.activeInHierarchy()) return;
  if (auto* b = g.getComponent<UiButton>(); b && takesFocus(b)) out.push_back(b);
  if (auto* t = g.getComponent<UiToggle>(); t && takesFocus(t)) out.push_back(t);
  for (Transform* c : g.transform().children()) collect(c->gameObject(), out);
}

Vec2 centreOf(Behaviour* b) {
  const Input& in = World::current().input();
  const Rect r =
      b->gameObject().getComponent<RectTransform>()->screenRect(in.screenWidth(), in.screenHeight());
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool contains(const std::vector<Behaviour*>& v, Behaviour* b) {
  for (Behaviour* x : v)
    if (x == b) return true;
  return false;
}

bool isFirst(Behaviour* b) {
  if (auto* btn = dynamic_cast<UiButton*>(b)) return btn->focusFirst;
  if (auto* tg = dynamic_cast<UiToggle*>(b)) return tg->focusFirst;
  return false;
}

// The direction the keys, the D-pad or the stick ask for this frame, or -1.
int askedMove(const Input& in, FocusState& st) {
  struct Pair {
    Key key;
    PadButton pad;
    UiFocus::Move move;
  };
  static constexpr Pair kPairs[] = {{Key::Left, PadButton::DpadLeft, UiFocus::Move::Left},
                                    {Key::Right, PadButton::DpadRight, UiFocus::Move::Right},
                                    {Key::Up, PadButton::DpadUp, UiFocus::Move::Up},
                                    {Key::Down, PadButton::DpadDown, UiFocus::Move::Down}};
  for (const Pair& p : kPairs)
    if (in.keyPressed(p.key) || in.padPressed(p.pad)) return static_cast<int>(p.move);
  if (in.keyPressed(Key::Tab)) return static_cast<int>(UiFocus::Move::Next);
  // The stick moves once per tilt: it must come back to rest (or turn) before the next move.
  const Vec2 s = in.padStick();
  int dir = -1;
  if (std::fabs(s.x) >= 0.5f || std::fabs(s.y) >= 0.5f) {
    if (std::fabs(s.x) > std::fabs(s.y))
      dir = static_cast<int>(s.x < 0.0f ? UiFocus::Move::Left : UiFocus::Move::Right);
    else
      dir = static_cast<int>(s.y < 0.0f ? UiFocus::Move::Down : UiFocus::Move::Up);
  }
  const bool fresh = dir >= 0 && dir != st.stickDir;
  st.stickDir = dir;
  return fresh ? dir : -1;
}

}  // namespace

void UiFocus::navigable(std::vector<Behaviour*>& out) {
  out.clear();
  FocusState& st = focusState();
  World& w = World::current();
  st.canvases.clear();
  w.forEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    auto* c = g.getComponent<Canvas>();
    if (!c || !c->isActiveAndEnabled()) return;
    for (Transform* p = g.transform().parent(); p; p = p->parent())
      if (p->gameObject().getComponent<Canvas>()) return;  // part of its parent's tree
    st.canvases.push_back(c);
  });
  // From the top: the highest sort order whose canvases hold any control is the layer in use.
  for (size_t i = 1; i < st.canvases.size(); ++i)
    for (size_t k = i; k > 0 && st.canvases[k - 1]->sortOrder > st.canvases[k]->sortOrder; --k)
      std::swap(st.canvases[k - 1], st.canvases[k]);
  size_t end = st.canvases.size();
  while (end > 0) {
    const int order = st.canvases[end - 1]->sortOrder;
    size_t begin = end;
    while (begin > 0 && st.canvases[begin - 1]->sortOrder == order) --begin;
    for (size_t i = begin; i < end; ++i) collect(st.canvases[i]->gameObject(), out);
    if (!out.empty()) return;
    end = begin;
  }
}

Behaviour* UiFocus::initial(const std::vector<Behaviour*>& among) {
  for (Behaviour* b : among)
    if (isFirst(b)) return b;
  return among.empty() ? nullptr : among.front();
}

Behaviour* UiFocus::cancelOf(const std::vector<Behaviour*>& among) {
  for (Behaviour* b : among)
    if (auto* btn = dynamic_cast<UiButton*>(b); btn && btn->cancel) return b;
  return nullptr;
}

Behaviour* UiFocus::step(Behaviour* from, Move move, const std::vector<Behaviour*>& among) {
  if (among.empty()) return nullptr;
  if (!from || !contains(among, from)) return initial(among);
  if (move == Move::Next) {
    for (size_t i = 0; i < among.size(); ++i)
      if (among[i] == from) return among[(i + 1) % among.size()];
  }
  const Vec2 dir = move == Move::Left    ? Vec2(-1.0f, 0.0f)
                   : move == Move::Right ? Vec2(1.0f, 0.0f)
                   : move == Move::Up    ? Vec2(0.0f, 1.0f)
                                         : Vec2(0.0f, -1.0f);
  const Vec2 c = centreOf(from);
  Behaviour* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (Behaviour* b : among) {
    if (b == from) continue;
    const Vec2 d = centreOf(b) - c;
    const float along = d.x * dir.x + d.y * dir.y;
    if (along <= 0.5f) continue;  // not in that direction (a row's neighbours only sideways)
    const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
    const float score = along + 2.0f * aside;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  return best;
}

Behaviour* UiFocus::focused() { return focusState().focused.get(); }

Behaviour* UiFocus::shown() {
  const FocusState& st = focusState();
  return st.visible ? st.focused.get() : nullptr;
}

void UiFocus::focus(Behaviour* control) {
  FocusState& st = focusState();
  st.focused = Ref<Behaviour>(control);
  st.visible = control != nullptr;
}

void UiFocus::clear() {
  FocusState& st = focusState();
  st.focused.reset();
  st.visible = false;
  st.stickDir = -1;
}

void UiFocus::processInput() {
  Input& in = Input::get();
  FocusState& st = focusState();
  // A pointer press puts the player back on the mouse or the screen: the ring goes.
  for (int i = 0; i < in.pointerCount(); ++i)
    if (in.pointer(i).phase == PointerPhase::Began && !in.keyPointerOn()) st.visible = false;
  if (in.keyPointerOn()) {
    st.visible = false;
    st.stickDir = -1;
    return;
  }
  const int move = askedMove(in, st);
  const bool accept = in.keyPressed(Key::Enter) || in.keyPressed(Key::Space) || in.padPressed(PadButton::A);
  const bool back = in.keyPressed(Key::Escape) || in.padPressed(PadButton::B);
  if (move < 0 && !accept && !back && !st.visible) return;  // a quiet frame costs nothing

  navigable(st.controls);
  Behaviour* current = st.focused.get();
  if (current && !contains(st.controls, current)) current = nullptr;
  if (!current) {
    // The focused control went (a panel closed, a screen changed): the new layer's first one.
    current = initial(st.controls);
    st.focused = Ref<Behaviour>(current);
    if (move >= 0 || accept) {
      st.visible = current != nullptr;
      return;  // the first key shows where the focus is; the next one acts
    }
  }
  if (back) {
    if (Behaviour* c = cancelOf(st.controls)) {
      st.visible = true;
      UiSystem::click(c);
      return;
    }
  }
  if (move >= 0) {
    st.visible = true;
    // A control that steps through what it holds (a map, a list) takes the move while it can.
    if (auto* btn = dynamic_cast<UiButton*>(current); btn && btn->onFocusMove) {
      static constexpr int kDx[] = {-1, 1, 0, 0, 0}, kDy[] = {0, 0, 1, -1, 0};
      if (move != static_cast<int>(Move::Next) && btn->onFocusMove(kDx[move], kDy[move])) return;
    }
    if (Behaviour* next = step(current, static_cast<Move>(move), st.controls))
      st.focused = Ref<Behaviour>(next);
    return;
  }
  if (accept && current) {
    if (!st.visible) {
      st.visible = true;
      return;
    }
    UiSystem::click(current);
  }
}

}  // namespace engine
