#pragma once
// The editor's automation commands, done as a person would: `add ROW L|R` opens the row's tab,
// scrolls the palette to it and clicks its add button; `frame I` scrolls the strip to frame I
// and clicks its button.
#include "scene/engine.h"

namespace vantorel::app {

void register_editor_commands(scene::Engine& engine);

}  // namespace vantorel::app
