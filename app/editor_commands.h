#pragma once
// The editor's automation commands: `add ROW L|R` presses an add button of the palette, `frame I`
// presses the button of timeline frame I.
#include "scene/engine.h"

namespace vantorel::app {

void register_editor_commands(scene::Engine& engine);

}  // namespace vantorel::app
