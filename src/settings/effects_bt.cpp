/*
 * Flips the mixer's sound-effects switch and shows it on the button. The mixer holds the state,
 * and this component keeps no copy. Storing the choice is left to a callback installed on the
 * engine as a service.
 */
#include "settings/effects_bt.h"

#include <string>

#include "scene/audio_mixer.h"
#include "scene/engine.h"
#include "scene/object.h"
#include "scene/widgets.h"
#include "ui/ui_util.h"

namespace vantorel::settings {
namespace {

constexpr scene::Color kOn{60, 150, 90, 255}, kOff{96, 96, 104, 255};

// Wrapped in its own type because the engine finds a service by its type.
struct KeeperService {
  EffectsBt::Keeper keep;
};

}  // namespace

void EffectsBt::install_keeper(scene::Engine& engine, Keeper keep) {
  engine.set_service(std::make_shared<KeeperService>(KeeperService{std::move(keep)}));
}

void EffectsBt::on_start() { Show_State(); }

void EffectsBt::Show_State() {
  const bool on = engine().mixer().effects_on();
  if (auto* label = ui::label_at(&object(), "State")) label->text = on ? "ON" : "OFF";
  if (auto* img = object().get_component<scene::ImageView>()) img->color = on ? kOn : kOff;
}

void EffectsBt::EffectsClick() {
  const bool on = !engine().mixer().effects_on();
  engine().mixer().set_effects_on(on);
  Show_State();
  // The keeper is optional, and a failed save is only logged: the switch has already taken effect.
  if (auto* k = engine().service<KeeperService>(); k && k->keep) {
    std::string error;
    if (!k->keep(on, error)) engine().log().write("effects: " + error);
  }
}

}  // namespace vantorel::settings
