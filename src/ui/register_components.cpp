/*
 * Enters the language, layer, title and info components in an engine's registry under their kType
 * names, with the members that can be reached by string.
 */
#include "ui/register_components.h"

#include "scene/component_registry.h"
#include "scene/engine.h"
#include "ui/lang_change.h"
#include "ui/start_bt.h"
#include "ui/ui_layer.h"

namespace vantorel::ui {

void register_components(scene::Engine& engine) {
  scene::ComponentRegistry& reg = engine.registry();
  reg.add<LangChange>(LangChange::kType)
      .method("LangsChange", &LangChange::LangsChange)
      .field("Info_Txt", &LangChange::Info_Txt);
  // Lang_Now is static and may be null, which is dumped as a JSON null instead of being
  // dereferenced.
  reg.add_static_dump(LangChange::kType, [] {
    return nlohmann::json{{"Lang_Now", LangChange::Lang_Now ? nlohmann::json(*LangChange::Lang_Now) : nlohmann::json()}};
  });
  reg.add_static_reset(&LangChange::reset);

  reg.add<UiLayer>(UiLayer::kType);
  reg.add<StartBt>(StartBt::kType).method("OnStart", &StartBt::OnStart);
  reg.add<InfoBt>(InfoBt::kType).method("InfoWinOpen", &InfoBt::InfoWinOpen).method("InfoWinClose", &InfoBt::InfoWinClose);
}

}  // namespace vantorel::ui
