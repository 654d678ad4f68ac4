/*
 * Turns the text typed in the speech window into the speech of the movie's last frame and shows a
 * running character count. on_start resolves the object references to widgets and ties the field's
 * events to saving, closing and the full-line notice. InputText copies the field into the label,
 * and Save_Text reads that label, not the field, so the copy has to be up to date before saving.
 */
#include "settings/inpun_f_sc.h"

#include "editor/edit_history.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/widgets.h"
#include "settings/windows.h"
#include "ui/lang_change.h"
#include "ui/ui_util.h"

namespace vantorel::settings {

namespace {
constexpr scene::Color kCount{90, 96, 110, 255}, kFullCount{200, 40, 40, 255};
}  // namespace

void InpunF_Sc::on_start() {
  field_ = inputField ? inputField->get_component<scene::InputField>() : nullptr;
  label_ = text ? text->get_component<scene::TextLabel>() : nullptr;
  count_ = count ? count->get_component<scene::TextLabel>() : nullptr;
  if (!field_) engine().log().write("InpunF_Sc: the speech window has no input field");
  if (!label_) engine().log().write("InpunF_Sc: the speech window has no mirror label");
  // Return in the field saves like the confirm button; Escape closes like the close button.
  if (auto* f = field_.get()) {
    // The handlers hold a component reference and look it up on each event, so an event that comes
    // after the component is gone does nothing.
    scene::ComponentRef<InpunF_Sc> self(this);
    f->end_edit.subscribe([self](const std::string&) {
      if (auto* me = self.get()) me->Save_Text();
    });
    f->cancelled.subscribe([self] {
      if (auto* me = self.get()) me->Close_Win();
    });
    f->refused.subscribe([self] {
      if (auto* me = self.get()) {
        me->full_ = true;
        // A refused character leaves the length as it was, so show_count would return early; -1
        // matches no length and forces a redraw. It also skips the check there that would clear
        // full_ again.
        me->shown_length_ = -1;
      }
    });
  }
}

void InpunF_Sc::on_update() { show_count(); }

void InpunF_Sc::show_count() {
  scene::InputField* f = field_.get();
  scene::TextLabel* c = count_.get();
  if (!f || !c) return;
  const int n = scene::utf8_length(f->text);
  if (n == shown_length_) return;
  // The refusal shows until the line is shorter again.
  if (shown_length_ >= 0 && n < shown_length_) full_ = false;
  shown_length_ = n;
  const std::string of = std::to_string(n) + " / " + std::to_string(kCharacterLimit);
  c->text = full_ ? of + (ui::LangChange::japanese() ? "　これ以上は入りません" : " · the line is full") : of;
  c->color = full_ ? kFullCount : kCount;
}

void InpunF_Sc::InputText() {
  if (field_ && label_) label_->text = field_->text;
}

void InpunF_Sc::Save_Text() {
  editor::Movie& movie = editor::Movie::of(engine());
  // The timeline may have been emptied while the window was open: nothing to give the text to.
  if (!movie.empty() && label_) {
    // Made before set_text and alive to the end of the block, so the text change falls within the
    // edit step.
    editor::EditStep step(engine());
    movie.set_text(movie.size() - 1, label_->text);
  }
  Close_Win();
}

void InpunF_Sc::Close_Win() {
  // Without this reset, a full-line notice would still be there when the window is next opened
  // with the same text.
  full_ = false;
  shown_length_ = -1;
  ui::move_window(engine(), "InputFWin", kInputWinAway, kType);
}

}  // namespace vantorel::settings
