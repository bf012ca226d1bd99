#include "game/editor/editor_session.h"

EditorSession& editorSession() {
  static EditorSession session;
  return session;
}
