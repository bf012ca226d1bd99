#pragma once
// Does every screen fit its shape? Measures the shown screen controls of a world at one screen
// size, as they would be drawn there (no drawing): each text against its box with the fonts'
// metrics, each control against the screen, the page's own overlays, and the other controls of
// its layer. A fault names the control, so a layout test can say what to move.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"

namespace engine {

class World;

// Marks a subtree as a layer of its own, over the screen beneath it (a dialog, a card): its
// controls must clear each other, not the screen's. Every canvas is a layer of its own too.
class UiLayer : public Behaviour {};

// Declares that this control is meant to lie over the named ones (by object name: a badge on a
// button). Use it sparingly: every declared overlap is one the check no longer sees.
class UiOverlap : public Behaviour {
 public:
  std::vector<std::string> with;
};

// Marks a picture as scenery, not a control or a panel (a path's dots, a pitch's stripes, a
// glow round a button): it lies under or over the controls by design, so the check leaves it
// out. What it holds is measured as usual.
class UiDecor : public Behaviour {};

// Under a UiClip only what lies inside the clip is drawn: the check measures the part that is
// (a control scrolled wholly out of its window is not on show at all).

// Something the page (not the game) draws over the game's screen, in screen pixels.
struct ScreenOverlay {
  std::string name;
  Rect rect;
};

// The browser page's overlays at this screen size (web/index.html): the full-screen button,
// 44 CSS pixels square, 10 from the bottom-right corner. `pixelsPerCssPixel` is the canvas's
// pixels per CSS pixel.
std::vector<ScreenOverlay> webPageOverlays(int screenW, int screenH, float pixelsPerCssPixel = 1.0f);
// The one overlay, its rectangle alone (allocates nothing: a frame may ask).
Rect webFullscreenButton(int screenW, int screenH, float pixelsPerCssPixel = 1.0f);

struct LayoutFault {
  enum class Kind {
    TextWide,        // the text is wider than its box
    TextTall,        // the text is taller than its box
    TextOffBacking,  // the text leaves what it is drawn on (its button, badge or panel)
    OffScreen,       // the control is not wholly on the screen
    UnderOverlay,    // the page draws over the control
    Overlap,         // two controls of one layer lie over each other
  };
  Kind kind = Kind::Overlap;
  std::string control;      // the shortest end of its object path that names it alone ("PlayBtn/Label")
  std::string other;        // the other control, box, button or overlay
  Rect rect, otherRect;     // pixels, origin bottom-left
  float fontPixels = 0.0f;  // a text's drawn size
  // One line: what, which controls, by how much.
  std::string describe() const;
};

// The faults of the world's shown screen controls at this screen size (pixels), with the text
// scale of the moment (UiSystem::textScale).
std::vector<LayoutFault> checkLayout(const World& world, int screenW, int screenH,
                                     const std::vector<ScreenOverlay>& overlays = {});

}  // namespace engine
