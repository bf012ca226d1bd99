#include "game/scenes/share_panel.h"

#include <functional>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/qr_picture.h"
#include "game/look/ui_build.h"
#include "game/match/game_events.h"
#include "game/services/platform_config.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using namespace ui_build;

std::string shareLink(engine::World& w, const std::string& fragment, const std::string& code) {
  std::string base = w.platform().pageAddress;
  if (base.empty())
    if (auto config = loadPlatformConfig()) base = config->pageUrl;
  if (base.empty()) return {};
  return base + "#" + fragment + "=" + code;
}

std::string wrapCode(const std::string& code, size_t perLine) {
  // Lines of even length: no lone character left on the last one.
  const size_t lines = perLine ? (code.size() + perLine - 1) / perLine : 1;
  if (lines > 1) perLine = (code.size() + lines - 1) / lines;
  std::string out;
  for (size_t i = 0; i < code.size(); i += perLine) {
    if (i) out += '\n';
    out += code.substr(i, perLine);
  }
  return out;
}

bool SharePanelCS::isOpen() const {
  const GameObject* g = panel.get();
  return g && g->activeSelf();
}

void SharePanelCS::Show(const std::string& heading, const std::string& code, const std::string& fragment) {
  engine::World& w = engine::World::current();
  _code = code;
  _link = shareLink(w, fragment, code);
  if (engine::UiText* t = title.get()) t->text = heading;
  // The link is shown whole, its address on a line of its own above the code it ends in, so what
  // the picture scans to can be read off the panel and typed where no camera or copy reaches.
  if (engine::UiText* t = codeText.get())
    t->text =
        _link.empty() ? wrapCode(code) : _link.substr(0, _link.size() - code.size()) + "\n" + wrapCode(code);
  if (engine::UiText* t = linkText.get())
    t->text = _link.empty() ? "Paste the code into \"My levels\" on another device"
                            : "Scan it, or open the link, to play it in a browser";
  if (engine::UiText* t = status.get()) t->text.clear();
  if (engine::UiImage* img = qr.get()) {
    // One picture per link: a texture, once made, stays with its name.
    const std::string name = "share-qr:" + std::to_string(std::hash<std::string>{}(_link));
    std::optional<engine::Picture> pic = _link.empty() ? std::nullopt : engine::makeQrPicture(_link);
    if (pic) engine::addPicture(name, std::move(*pic));
    img->picture = pic ? name : "";
    img->gameObject().setActive(pic.has_value());
  }
  if (GameObject* g = panel.get()) g->setActive(true);
  GameEvents::emit("share", {{"kind", fragment}, {"chars", static_cast<int>(code.size())}});
}

void SharePanelCS::Copy(const std::string& text, const char* done) {
  if (engine::UiText* t = status.get()) t->text = "Copying...";
  engine::Ref<engine::UiText> line = status;
  const std::string said = done;
  // The browser may ask the player first and answer in a later frame; a refusal is said, with
  // why (no permission, a page that is not secure), rather than left as silence.
  engine::World::current().platform().copyText(text, [line, said](const engine::Status& copied) {
    engine::UiText* t = line.get();
    if (!t) return;
    t->text = copied ? said : "Could not copy: " + copied.error().what + ". Select the code instead";
    GameEvents::emit("clipboard", {{"action", std::string_view("copy")},
                                   {"ok", static_cast<bool>(copied)},
                                   {"why", copied ? std::string() : copied.error().what}});
  });
}

void SharePanelCS::DoCopyCode() { Copy(_code, "Code copied"); }

void SharePanelCS::DoCopyLink() {
  if (_link.empty()) return DoCopyCode();
  Copy(_link, "Link copied");
}

void SharePanelCS::DoClose() {
  if (GameObject* g = panel.get()) g->setActive(false);
}

SharePanelCS& buildSharePanel(engine::World& w, engine::Transform* canvas) {
  GameObject& holder = w.createObject("Share");
  auto& share = holder.addComponent<SharePanelCS>();
  engine::Ref<SharePanelCS> ref(&share);
  auto call = [ref](auto fn) {
    return [ref, fn] {
      if (SharePanelCS* s = ref.get()) fn(*s);
    };
  };
  // A shade over the screen behind the panel: the screen under it is out of play while it shows.
  GameObject& shade = uiStretch(w, "ShareShade", canvas);
  uiImage(shade, "", Vec4(0.0f, 0.0f, 0.0f, 0.6f));
  GameObject& panel =
      uiNode(w, "SharePanel", &shade.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(640.0f, 610.0f));
  uiImage(panel, "panel", colour::panel);
  panel.addComponent<engine::FitToScreen>().maxZoom = 1.6f;
  engine::Transform* p = &panel.transform();
  auto& title = uiText(uiNode(w, "ShareTitle", p, Vec2(0.5f, 1.0f), Vec2(0.0f, -34.0f), Vec2(600.0f, 44.0f)),
                       "Share", 28);
  title.bold = true;
  GameObject& qr = uiNode(w, "ShareQr", p, Vec2(0.5f, 1.0f), Vec2(0.0f, -195.0f), Vec2(260.0f, 260.0f));
  share.qr = &uiImage(qr, "");
  share.linkText = &uiText(
      uiNode(w, "ShareLinkText", p, Vec2(0.5f, 0.0f), Vec2(0.0f, 250.0f), Vec2(600.0f, 24.0f)), "", 15);
  share.linkText->fitBox = true;  // a long address
  share.codeText =
      &uiText(uiNode(w, "ShareCode", p, Vec2(0.5f, 0.0f), Vec2(0.0f, 181.0f), Vec2(600.0f, 112.0f)), "", 15,
              Vec4(0.85f, 0.95f, 1.0f, 1.0f));
  share.codeText->fitBox = true;  // a play's code runs to more lines than a level's
  share.status =
      &uiText(uiNode(w, "ShareStatus", p, Vec2(0.5f, 0.0f), Vec2(0.0f, 104.0f), Vec2(600.0f, 26.0f)), "", 18,
              colour::gold);
  uiButton(w, "ShareCopyCodeBtn", p, Vec2(0.5f, 0.0f), Vec2(-205.0f, 48.0f), "Copy code",
           call([](SharePanelCS& s) { s.DoCopyCode(); }), Vec2(190.0f, 56.0f), 22, colour::go);
  uiButton(w, "ShareCopyLinkBtn", p, Vec2(0.5f, 0.0f), Vec2(0.0f, 48.0f), "Copy link",
           call([](SharePanelCS& s) { s.DoCopyLink(); }), Vec2(190.0f, 56.0f), 22);
  uiButton(w, "ShareCloseBtn", p, Vec2(0.5f, 0.0f), Vec2(205.0f, 48.0f), "Close",
           call([](SharePanelCS& s) { s.DoClose(); }), Vec2(190.0f, 56.0f), 22);
  share.title = &title;
  share.panel = &shade;

  // Tall screens stack the code under the picture; wide ones (a phone held sideways, a desktop)
  // put the texts beside it, so the panel is not zoomed down until they are too small to read.
  auto& shape = panel.addComponent<engine::ShapeWatch>();
  shape.onShape = [panelRef = engine::Ref<GameObject>(&panel)](bool portrait) {
    GameObject* pg = panelRef.get();
    auto* fit = pg ? pg->getComponent<engine::FitToScreen>() : nullptr;
    if (!fit) return;
    fit->restoreDesign();
    auto at = [pg](const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
      for (engine::Transform* c : pg->transform().children())
        if (c->gameObject().name() == name)
          if (auto* rt = c->gameObject().getComponent<engine::RectTransform>()) {
            rt->setAnchor(anchor);
            rt->anchoredPosition = pos;
            rt->sizeDelta = size;
          }
    };
    const Vec2 middle(0.5f, 0.5f), top(0.5f, 1.0f), foot(0.5f, 0.0f);
    if (portrait) {
      at("ShareQr", top, Vec2(0.0f, -195.0f), Vec2(260.0f));
      at("ShareLinkText", foot, Vec2(0.0f, 250.0f), Vec2(600.0f, 24.0f));
      at("ShareCode", foot, Vec2(0.0f, 181.0f), Vec2(600.0f, 112.0f));
      at("ShareStatus", foot, Vec2(0.0f, 104.0f), Vec2(600.0f, 26.0f));
      pg->getComponent<engine::RectTransform>()->sizeDelta = Vec2(640.0f, 610.0f);
    } else {
      at("ShareQr", middle, Vec2(-230.0f, 8.0f), Vec2(230.0f));
      at("ShareLinkText", middle, Vec2(150.0f, 84.0f), Vec2(440.0f, 24.0f));
      at("ShareCode", middle, Vec2(150.0f, 14.0f), Vec2(440.0f, 96.0f));
      at("ShareStatus", middle, Vec2(150.0f, -56.0f), Vec2(440.0f, 26.0f));
      pg->getComponent<engine::RectTransform>()->sizeDelta = Vec2(780.0f, 400.0f);
    }
    fit->takeDesign();
    fit->apply();
  };
  shade.setActive(false);
  return share;
}
