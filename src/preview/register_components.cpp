/*
 * Ties the preview components to the engine in one pass: their types and some of their methods
 * become reachable by name through the registry, the static group references get a dump and a
 * reset hook, and three callbacks in the editor's links are filled in. The editor starts its
 * previews through those callbacks, which find or create the components when they are called.
 */
#include "preview/register_components.h"

#include "editor/editor_links.h"
#include "preview/preview_click.h"
#include "preview/preview_main.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/widgets.h"

namespace vantorel::preview {

void register_components(scene::Engine& engine) {
  scene::ComponentRegistry& reg = engine.registry();
  reg.add<PreviewClick>(PreviewClick::kType)
      .method("Preview_Click", &PreviewClick::Preview_Click)
      .method("Preview_Close", &PreviewClick::Preview_Close);
  reg.add<PreviewMain>(PreviewMain::kType)
      .method("VideoPreClick", &PreviewMain::VideoPreClick)
      .method("Preview_G1_Destroy", &PreviewMain::Preview_G1_Destroy_Bound);
  reg.add_static_dump(PreviewMain::kType, [] {
    // An empty reference becomes JSON null, so all three keys appear in the dump even while no
    // group is set.
    auto path = [](const scene::ObjectRef& r) { return r ? nlohmann::json(r->path()) : nlohmann::json(); };
    return nlohmann::json{{"Preview_G1", path(PreviewMain::Preview_G1)},
                          {"Preview_G2", path(PreviewMain::Preview_G2)},
                          {"Preview_G3", path(PreviewMain::Preview_G3)}};
  });
  reg.add_static_reset(&PreviewMain::reset);

  // The editor plays the current frame here and opens frame previews through these.
  editor::EditorLinks& links = editor::links(engine);
  links.preview_current_frame = [](scene::Engine& e) {
    scene::Object* m = e.find("PreMManager");
    if (auto* p = m ? m->get_component<PreviewMain>() : nullptr)
      p->VideoPreClick();
    else
      e.log().write("preview: no PreviewMain on \"PreMManager\"");
  };
  links.attach_frame_preview = [](scene::Engine& e, scene::Object& button) {
    // The press handler keeps a reference and asks it again on every press, so a component that
    // has gone ends in the log line instead of a dangling pointer.
    scene::ComponentRef<PreviewClick> preview(button.add_component<PreviewClick>());
    if (auto* b = button.get_component<scene::Button>())
      b->pressed.subscribe([&e, preview] {
        if (PreviewClick* p = preview.get())
          p->Preview_Click();
        else
          e.log().write("frame button: no PreviewClick to open the frame preview");
      });
  };
  links.attach_preview_manager = [](scene::Engine&, scene::Object& manager) { manager.add_component<PreviewClick>(); };
}

}  // namespace vantorel::preview
