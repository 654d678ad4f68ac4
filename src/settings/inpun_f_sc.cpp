#include "settings/inpun_f_sc.h"

#include "editor/edit_history.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/widgets.h"
#include "settings/windows.h"
#include "ui/ui_util.h"

namespace vantorel::settings {

void InpunF_Sc::on_start() {
  field_ = inputField ? inputField->get_component<scene::InputField>() : nullptr;
  label_ = text ? text->get_component<scene::TextLabel>() : nullptr;
  if (!field_) engine().log().write("InpunF_Sc: the speech window has no input field");
  if (!label_) engine().log().write("InpunF_Sc: the speech window has no mirror label");
  // Return in the field saves like the confirm button; Escape closes like the close button.
  if (auto* f = field_.get()) {
    scene::ComponentRef<InpunF_Sc> self(this);
    f->end_edit.subscribe([self](const std::string&) {
      if (auto* me = self.get()) me->Save_Text();
    });
    f->cancelled.subscribe([self] {
      if (auto* me = self.get()) me->Close_Win();
    });
  }
}

void InpunF_Sc::InputText() {
  if (field_ && label_) label_->text = field_->text;
}

void InpunF_Sc::Save_Text() {
  editor::Movie& movie = editor::Movie::of(engine());
  // The timeline may have been emptied while the window was open: nothing to give the text to.
  if (!movie.empty() && label_) {
    editor::EditStep step(engine());
    movie.set_text(movie.size() - 1, label_->text);
  }
  Close_Win();
}

void InpunF_Sc::Close_Win() { ui::move_window(engine(), "InputFWin", kInputWinAway, kType); }

}  // namespace vantorel::settings
