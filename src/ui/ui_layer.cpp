/*
 * Moves a parentless object under Canvas on creation; nested objects and Canvas itself stay put.
 */
#include "ui/ui_layer.h"

#include "scene/engine.h"

namespace vantorel::ui {

void UiLayer::on_created() {
  scene::Object& o = object();
  if (o.parent()) return;
  scene::Object* canvas = engine().find("Canvas");
  if (canvas && canvas != &o) o.set_parent(canvas, false);
}

}  // namespace vantorel::ui
