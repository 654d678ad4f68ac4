#pragma once
// Puts a root object of an editor scene part under "Canvas" when it is loaded, so that the
// editor's elements share one drawing order (a frame preview made as Canvas's last child then
// covers all of them).
#include "scene/component.h"

namespace vantorel::ui {

class UiLayer : public scene::Component {
 public:
  static constexpr const char* kType = "UiLayer";
  void on_created() override;
};

}  // namespace vantorel::ui
