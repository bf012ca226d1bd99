#include "game/editor/editor_session.h"

#include "engine/core/world.h"

// The run's session, kept by its world: a later world (a test's) starts with a fresh one.
EditorSession& editorSession() { return engine::World::current().runState<EditorSession>(); }
