/*
 * Passes start-up and clicks on to the EditHistory of the component's engine; the buttons keep no
 * state themselves.
 */
#include "editor/undo_bt.h"

#include "editor/edit_history.h"
#include "scene/engine.h"

namespace vantorel::editor {

void UndoBt::on_start() { EditHistory::of(engine()).refresh_buttons(engine()); }
void UndoBt::UndoClick() { EditHistory::of(engine()).undo(engine()); }
void UndoBt::RedoClick() { EditHistory::of(engine()).redo(engine()); }

}  // namespace vantorel::editor
