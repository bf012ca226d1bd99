/*
 * Sends copies and pastes to the browser's clipboard and returns the outcome at a frame's start.
 * Each request takes an id and parks its callback in waiting_ under it; the script answers with
 * that id, at once when it refuses up front, otherwise when the browser's promise settles. The
 * exported C function finds the platform through g_platform and only queues the answer. beginFrame
 * then runs the callback, so it never runs inside copyText or pasteText, and without beginFrame no
 * answer is delivered.
 */
#include "engine/backend/web_platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace engine {

namespace {

WebPlatform* g_platform = nullptr;

// Each answers through orc_web_clipboard_done(id, ok, text): text is the paste's text, or why not.
EM_JS(void, orc_web_clipboard_copy, (int id, const char* text), {
  const answer = function(ok, words) {
    // One byte more for the terminating zero: "é" is 2 bytes in UTF-8, so 3 are allocated.
    const n = lengthBytesUTF8(words) + 1;
    const p = _malloc(n);
    stringToUTF8(words, p, n);
    _orc_web_clipboard_done(id, ok ? 1 : 0, p);
  };
  const value = UTF8ToString(text);
  if (!window.isSecureContext) return answer(false, "the browser allows it only on a secure (https) page");
  if (!navigator.clipboard || !navigator.clipboard.writeText)
    return answer(false, "this browser does not let a page use the clipboard");
  navigator.clipboard.writeText(value).then(
      function() { answer(true, ""); },
      function(e) {
        answer(false, e && e.name == "NotAllowedError"
                          ? "the browser did not allow it"
                          : "the browser refused (" + (e && e.message || e) + ")");
      });
});

EM_JS(void, orc_web_clipboard_paste, (int id), {
  const answer = function(ok, words) {
    const n = lengthBytesUTF8(words) + 1;
    const p = _malloc(n);
    stringToUTF8(words, p, n);
    _orc_web_clipboard_done(id, ok ? 1 : 0, p);
  };
  if (!window.isSecureContext) return answer(false, "the browser allows it only on a secure (https) page");
  if (!navigator.clipboard || !navigator.clipboard.readText)
    return answer(false, "this browser does not let a page read the clipboard");
  navigator.clipboard.readText().then(
      function(t) { answer(true, t || ""); },
      function(e) {
        answer(false, e && e.name == "NotAllowedError"
                          ? "the browser did not allow it"
                          : "the browser refused (" + (e && e.message || e) + ")");
      });
});

}  // namespace

WebPlatform::WebPlatform() { g_platform = this; }

WebPlatform::~WebPlatform() {
  // A platform constructed later may have taken the pointer over; only its own registration is
  // cleared.
  if (g_platform == this) g_platform = nullptr;
}

void WebPlatform::copyText(const std::string& text, std::function<void(Status)> done) {
  clipboard_ = text;  // the page's own, as a paste without the browser's leave would read it
  const int id = nextId_++;
  waiting_[id].copied = std::move(done);
  // The script turns the text into its own string before it returns, so the pointer need not
  // outlive this call even though the write finishes later.
  orc_web_clipboard_copy(id, text.c_str());
}

void WebPlatform::pasteText(std::function<void(Result<std::string>)> done) {
  const int id = nextId_++;
  waiting_[id].pasted = std::move(done);
  orc_web_clipboard_paste(id);
}

void WebPlatform::answered(int id, bool ok, std::string text) {
  answers_.push_back({id, ok, std::move(text)});
}

void WebPlatform::beginFrame() {
  if (answers_.empty()) return;
  // Taken out first: a callback may start a request that is refused at once, which appends to
  // answers_. That answer waits for the next frame and cannot disturb this loop.
  std::vector<Answer> now = std::move(answers_);
  answers_.clear();
  for (Answer& a : now) {
    auto it = waiting_.find(a.id);
    if (it == waiting_.end()) continue;
    // Removed before the call, so each callback runs at most once and may itself add requests to
    // waiting_.
    Waiting w = std::move(it->second);
    waiting_.erase(it);
    const Error refused{"clipboard", "", a.text};
    if (w.copied) w.copied(a.ok ? Status() : Status(refused));
    if (w.pasted) w.pasted(a.ok ? Result<std::string>(std::move(a.text)) : Result<std::string>(refused));
  }
}

}  // namespace engine

extern "C" {
// The page's answer to a clipboard request; `text` was allocated by the page and is freed here.
EMSCRIPTEN_KEEPALIVE void orc_web_clipboard_done(int id, int ok, char* text) {
  std::string t = text ? text : "";
  std::free(text);
  // With no platform left the answer is dropped, its memory already freed.
  if (engine::g_platform) engine::g_platform->answered(id, ok != 0, std::move(t));
}
}
#endif
