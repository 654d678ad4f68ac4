#pragma once
// The editor's undo and redo buttons ("UndoButton", "RedoButton"); Ctrl+Z, Ctrl+Shift+Z and
// Ctrl+Y go the same way (app/keyboard_shortcuts.cpp).
#include "scene/component.h"

namespace vantorel::editor {

class UndoBt : public scene::Component {
 public:
  static constexpr const char* kType = "UndoBt";
  // Shows on both buttons whether they can do anything.
  void on_start() override;
  void UndoClick();
  void RedoClick();
};

}  // namespace vantorel::editor
