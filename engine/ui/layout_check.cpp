#include "engine/ui/layout_check.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/font_atlas.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_model_view.h"

namespace engine {

Rect webFullscreenButton(int screenW, int /*screenH*/, float pixelsPerCssPixel) {
  const float side = 44.0f * pixelsPerCssPixel, gap = 10.0f * pixelsPerCssPixel;
  return {static_cast<float>(screenW) - gap - side, gap, side, side};
}

std::vector<ScreenOverlay> webPageOverlays(int screenW, int screenH, float pixelsPerCssPixel) {
  return {{"the page's full-screen button", webFullscreenButton(screenW, screenH, pixelsPerCssPixel)}};
}

namespace {

// Less than a pixel either way is rounding, not a fault.
constexpr float kSlack = 1.0f;

struct Element {
  GameObject* object = nullptr;
  int layer = 0;
  Rect rect;  // what it covers: a text's ink, a control's rectangle
  bool text = false;
  bool control = false;  // a button or a switch
  int ownerParts = 1;    // path parts up to its button or switch (a label is named with it)
  std::string path;
  std::string name;  // filled at the end: the shortest unique end of the path
};

float right(const Rect& r) { return r.x + r.width; }
float top(const Rect& r) { return r.y + r.height; }

// How far `inner` leaves `outer` on its worst side (<= 0: inside).
float overhang(const Rect& inner, const Rect& outer) {
  return std::max(
      {outer.x - inner.x, right(inner) - right(outer), outer.y - inner.y, top(inner) - top(outer)});
}

bool overlaps(const Rect& a, const Rect& b) {
  const float w = std::min(right(a), right(b)) - std::max(a.x, b.x);
  const float h = std::min(top(a), top(b)) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

// The part of `r` inside `clip` (empty: a zero size).
Rect cut(const Rect& r, const Rect& clip) {
  const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
  const float x1 = std::min(right(r), right(clip)), y1 = std::min(top(r), top(clip));
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool isAncestor(const GameObject& a, const GameObject& b) {
  for (const Transform* p = b.transform().parent(); p; p = p->parent())
    if (&p->gameObject() == &a) return true;
  return false;
}

bool declared(const GameObject& a, const GameObject& b) {
  if (const auto* o = a.getComponent<UiOverlap>())
    if (std::find(o->with.begin(), o->with.end(), b.name()) != o->with.end()) return true;
  return false;
}

class Walker {
 public:
  Walker(int w, int h, std::vector<LayoutFault>& faults)
      : w_(w), h_(h), k_(Canvas::scaleFor(w)), faults_(faults) {}

  // A canvas and everything on it, as a layer of its own.
  void walkCanvas(GameObject& g) {
    std::vector<size_t> buttons;
    ++layer_;
    walk(g, "", buttons);
  }

  // In draw order. What is drawn after a layer's start (a dialog, a card, a shade over the
  // screen) lies over what was drawn before it: a new layer, up to the next one.
  void walk(GameObject& g, const std::string& path, std::vector<size_t>& buttons) {
    if (!g.activeInHierarchy()) return;
    if (!path.empty() && (g.getComponent<UiLayer>() || g.getComponent<Canvas>())) ++layer_;
    const std::string here = path.empty() ? g.name() : path + "/" + g.name();
    auto* rt = g.getComponent<RectTransform>();
    Rect own;
    bool isButton = false, backing = false;
    size_t button = 0;
    const bool wasClipping = clipping_;
    const Rect wasClip = clip_;
    if (rt) {
      own = rt->screenRect(w_, h_);
      // Drawn only inside the clip above it, if any; the clip of what it holds is its own too.
      const Rect drawnPart = clipping_ ? cut(own, clip_) : own;
      if (g.getComponent<UiClip>()) {
        clip_ = drawnPart;
        clipping_ = true;
      }
      const auto* img = g.getComponent<UiImage>();
      const auto* btn = g.getComponent<UiButton>();
      const auto* tgl = g.getComponent<UiToggle>();
      const auto* view = g.getComponent<UiModelView>();
      isButton = (btn && btn->enabled()) || (tgl && tgl->enabled());
      // A control is what it draws: a button faded out (a carousel's far tiles) is not there.
      const bool drawn = (img && img->enabled() && img->color.a > 0.02f) || (view && view->enabled());
      // What covers the whole screen is a backdrop (a dialog's shade): nothing can keep clear of
      // it, and what is drawn after it is over the screen it shades.
      const bool backdrop = own.x <= kSlack && own.y <= kSlack &&
                            right(own) >= static_cast<float>(w_) - kSlack &&
                            top(own) >= static_cast<float>(h_) - kSlack;
      if (drawn && backdrop && !path.empty()) ++layer_;
      const bool scenery = g.getComponent<UiDecor>() != nullptr;
      if (drawn && !backdrop && !scenery && drawnPart.width > 0.0f && drawnPart.height > 0.0f) {
        button = elements_.size();
        elements_.push_back({&g, layer_, drawnPart, false, isButton, 1, here, {}});
        backing = true;
      }
      if (const auto* txt = g.getComponent<UiText>(); txt && txt->enabled())
        text(g, *txt, own, here, buttons, wasClipping, wasClip);
    }
    if (backing) buttons.push_back(button);
    for (Transform* c : g.transform().children()) walk(c->gameObject(), here, buttons);
    if (backing) buttons.pop_back();
    clipping_ = wasClipping;
    clip_ = wasClip;
  }

  void finish(const std::vector<ScreenOverlay>& overlays) {
    nameElements();
    const Rect screen{0.0f, 0.0f, static_cast<float>(w_), static_cast<float>(h_)};
    // Each fault once, at the outermost control that has it: a button off the screen, not its
    // label as well.
    auto holdsOthers = [&](const Element& e) {
      for (const Element& o : elements_)
        if (isAncestor(*e.object, *o.object)) return true;
      return false;
    };
    auto outerHas = [&](const Element& e, const std::function<bool(const Element&)>& has) {
      for (const Element& o : elements_)
        if (o.layer == e.layer && isAncestor(*o.object, *e.object) && has(o)) return true;
      return false;
    };
    for (const Element& e : elements_) {
      auto off = [&](const Element& x) { return overhang(x.rect, screen) > kSlack; };
      if (off(e) && !outerHas(e, off)) add(LayoutFault::Kind::OffScreen, e, "the screen", screen);
      // A panel's bare corner may lie under the page's button; what is on the panel may not.
      auto bare = [&](const Element& x) { return !x.control && !x.text && holdsOthers(x); };
      if (bare(e)) continue;
      for (const ScreenOverlay& o : overlays) {
        auto under = [&](const Element& x) { return !bare(x) && overlaps(x.rect, o.rect); };
        if (under(e) && !outerHas(e, under)) add(LayoutFault::Kind::UnderOverlay, e, o.name, o.rect);
      }
    }
    auto clash = [&](const Element& a, const Element& b) {
      if (a.layer != b.layer || !overlaps(a.rect, b.rect)) return false;
      // A control holds what is drawn on it (a button its label, a panel its rows).
      if (isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) return false;
      return !declared(*a.object, *b.object) && !declared(*b.object, *a.object);
    };
    for (size_t i = 0; i < elements_.size(); ++i)
      for (size_t j = i + 1; j < elements_.size(); ++j) {
        const Element &a = elements_[i], &b = elements_[j];
        if (!clash(a, b)) continue;
        if (outerHas(a, [&](const Element& x) { return clash(x, b); }) ||
            outerHas(b, [&](const Element& x) { return clash(a, x); }))
          continue;
        add(LayoutFault::Kind::Overlap, a, b.name, b.rect);
      }
    for (const Pending& p : pendingNames_) {
      faults_[p.fault].control = elements_[p.element].name;
      if (p.other != kNone) faults_[p.fault].other = elements_[p.other].name;
    }
  }

 private:
  void text(GameObject& g, const UiText& txt, const Rect& box, const std::string& path,
            const std::vector<size_t>& buttons, bool clipped, const Rect& clip) {
    const float px =
        UiDrawList::textPixels(box, txt, k_, g.transform().localScale().y * UiSystem::textScale());
    if (px <= 0.0f) return;
    const Rect ink = FontLibrary::shared().inkBox(txt.text, px, txt.bold, box, txt.align);
    if (ink.width <= 0.0f) return;
    // Scrolled out of its window: not on show.
    if (clipped && (cut(ink, clip).width <= 0.0f || cut(ink, clip).height <= 0.0f)) return;
    int parts = 1;
    if (!buttons.empty())
      for (const GameObject* o = &g; o && o != elements_[buttons.back()].object;
           o = &o->transform().parent()->gameObject())
        ++parts;
    const Rect shown = clipped ? cut(ink, clip) : ink;
    elements_.push_back({&g, layer_, shown, true, false, parts, path, {}});
    const Element& e = elements_.back();
    bool boxed = true;
    // Wider than the box, or aligned out of a box it would fit.
    if (ink.x < box.x - kSlack || right(ink) > right(box) + kSlack) {
      add(LayoutFault::Kind::TextWide, e, "its box", box, px);
      boxed = false;
    }
    if (ink.y < box.y - kSlack || top(ink) > top(box) + kSlack) {
      add(LayoutFault::Kind::TextTall, e, "its box", box, px);
      boxed = false;
    }
    // A box larger than what the text is drawn on (its button, badge or panel): the text may be
    // in its box and off that.
    if (boxed && !buttons.empty() && overhang(shown, elements_[buttons.back()].rect) > kSlack)
      add(LayoutFault::Kind::TextOffBacking, e, "", elements_[buttons.back()].rect, px, buttons.back());
  }

  void add(LayoutFault::Kind kind, const Element& e, const std::string& other, const Rect& otherRect,
           float px = 0.0f, size_t otherElement = kNone) {
    LayoutFault f;
    f.kind = kind;
    f.other = other;
    f.rect = e.rect;
    f.otherRect = otherRect;
    f.fontPixels = px;
    faults_.push_back(f);
    pendingNames_.push_back({faults_.size() - 1, static_cast<size_t>(&e - elements_.data()), otherElement});
  }

  // Object names repeat ("Label" on every button): each element is named by the fewest path
  // parts from its end that no other element's path ends in.
  void nameElements() {
    auto tail = [](const std::string& path, int parts) {
      size_t at = path.size();
      for (int p = 0; p < parts; ++p) {
        const size_t slash = at == 0 ? std::string::npos : path.rfind('/', at - 1);
        if (slash == std::string::npos) return path;
        at = slash;
      }
      return path.substr(at + 1);
    };
    for (Element& e : elements_) {
      for (int parts = e.ownerParts;; ++parts) {
        const std::string name = tail(e.path, parts);
        bool unique = true;
        for (const Element& o : elements_)
          if (&o != &e && o.object != e.object && tail(o.path, parts) == name) {
            unique = false;
            break;
          }
        if (unique || name == e.path) {
          e.name = name;
          break;
        }
      }
    }
  }

  int w_, h_;
  float k_;
  int layer_ = 0;
  Rect clip_{};  // the UiClip of the tree being walked, cut by any above it
  bool clipping_ = false;
  std::vector<Element> elements_;
  // Faults found before the elements had their names.
  static constexpr size_t kNone = static_cast<size_t>(-1);
  struct Pending {
    size_t fault, element, other;
  };
  std::vector<Pending> pendingNames_;
  std::vector<LayoutFault>& faults_;
};

const char* kindText(LayoutFault::Kind k) {
  switch (k) {
    case LayoutFault::Kind::TextWide:
      return "text wider than";
    case LayoutFault::Kind::TextTall:
      return "text taller than";
    case LayoutFault::Kind::TextOffBacking:
      return "text off";
    case LayoutFault::Kind::OffScreen:
      return "off";
    case LayoutFault::Kind::UnderOverlay:
      return "under";
    case LayoutFault::Kind::Overlap:
      return "overlaps";
  }
  return "?";
}

std::string rectText(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
  return buf;
}

}  // namespace

std::string LayoutFault::describe() const {
  std::string s =
      control + " " + rectText(rect) + " " + kindText(kind) + " " + other + " " + rectText(otherRect);
  if (kind == Kind::TextWide || kind == Kind::TextTall || kind == Kind::TextOffBacking) {
    char buf[48];
    std::snprintf(buf, sizeof buf, " (drawn at %.1f px)", fontPixels);
    s += buf;
  }
  return s;
}

std::vector<LayoutFault> checkLayout(const World& world, int screenW, int screenH,
                                     const std::vector<ScreenOverlay>& overlays) {
  std::vector<LayoutFault> faults;
  // Layers in draw order: canvases by sortOrder, each tree in order (as the draw list does).
  std::vector<Canvas*> canvases;
  world.forEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    auto* c = g.getComponent<Canvas>();
    if (!c || !c->enabled()) return;
    for (Transform* p = g.transform().parent(); p; p = p->parent())
      if (p->gameObject().getComponent<Canvas>()) return;
    canvases.push_back(c);
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  Walker walker(screenW, screenH, faults);
  for (Canvas* c : canvases) walker.walkCanvas(c->gameObject());
  walker.finish(overlays);
  return faults;
}

}  // namespace engine
