/*
 * Keeps undo and redo as whole snapshots of the editor. An EditStep takes a snapshot when it opens
 * and another when it closes; if they differ, the earlier one goes on the undo list. Undo and redo
 * share go, which swaps the present state with a stored one and rebuilds the frames, buttons and
 * settings through restore. The depth counter joins nested steps into one and blocks undo and redo
 * while a step is open.
 */
#include "editor/edit_history.h"

#include <memory>

#include "catalogue/videoclips.h"
#include "editor/act_bt.h"
#include "editor/char_pos.h"
#include "editor/editor_links.h"
#include "editor/figure_positions.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/pending_press.h"
#include "editor/select_bt.h"
#include "editor/timeline_strip.h"
#include "scene/engine.h"
#include "scene/widgets.h"

namespace vantorel::editor {

using catalogue::Videoclips;

// The history is made on first use and then belongs to the engine, so later calls get the same
// one.
EditHistory& EditHistory::of(scene::Engine& engine) {
  if (auto* h = engine.service<EditHistory>()) return *h;
  return engine.set_service(std::make_shared<EditHistory>());
}

void EditHistory::add_part(const std::string& name, std::function<nlohmann::json()> save,
                           std::function<void(scene::Engine&, const nlohmann::json&)> restore) {
  // Registering a name again replaces its callbacks, so a part is saved once however often it is
  // set up.
  for (auto& p : parts_)
    if (p.name == name) {
      p.save = std::move(save);
      p.restore = std::move(restore);
      return;
    }
  parts_.push_back({name, std::move(save), std::move(restore)});
}

EditorState EditHistory::capture(scene::Engine& engine) const {
  EditorState s;
  s.movie = Movie::of(engine);
  // Label and tint are read from the live button, because restore has to show what was on screen.
  // A place without a button is recorded too, so the lists keep one entry per place.
  for (auto& ref : FrameStrip::of(engine).buttons) {
    scene::Object* b = ref.get();
    std::string label;
    scene::Color tint = scene::Color::white();
    if (b) {
      if (scene::Object* t = b->find("TextFirst"))
        if (auto* l = t->get_component<scene::TextLabel>()) label = l->text;
      if (auto* img = b->get_component<scene::ImageView>()) tint = img->color;
    }
    s.has_button.push_back(b != nullptr);
    s.names.push_back(b ? b->name() : std::string());
    s.labels.push_back(std::move(label));
    s.tints.push_back(tint);
  }
  s.figures = FigurePositions::of(engine);
  s.movnum = FrameStrip::of(engine).button_count;
  s.MaxMovie = FrameStrip::of(engine).free_places;
  s.Video_Cut_Num_Now = FrameStrip::of(engine).current;
  s.LR_num = PendingPress::of(engine).side;
  s.Bg_img_Num = SelectBt::Bg_img_Num;
  s.Sc_X = Videoclips::Sc_X;
  s.Pos_Cha = Videoclips::Pos_Cha;
  const PendingPress& press = PendingPress::of(engine);
  s.act_num = press.clips;
  s.act_lr = press.sides;
  s.act_index = press.count;
  if (scene::Object* strip = engine.find("B_View_Text")) {
    s.have_strip = true;
    s.strip_scroll = strip->anchored_position();
  }
  for (auto& p : parts_)
    if (p.save) s.parts[p.name] = p.save();
  return s;
}

void EditHistory::restore(scene::Engine& engine, const EditorState& s) const {
  for (auto& b : FrameStrip::of(engine).buttons)
    if (scene::Object* o = b.get()) engine.destroy(o);
  // The old references go before new ones are pushed, and the movie is replaced before its buttons
  // are made.
  FrameStrip::of(engine).buttons.clear();
  Movie::of(engine).replace(s.movie);
  // The buttons as they were, with the labels and tints they had (not those of today's language).
  scene::Object* tmpl = engine.find("MovPre");
  for (std::size_t i = 0; i < s.has_button.size(); ++i) {
    scene::Object* b = nullptr;
    if (s.has_button[i] && i < s.movie.size()) {
      b = make_frame_button(engine, tmpl, std::uint16_t(i), s.movie[i].clip, s.movie[i].side, s.labels[i], s.tints[i]);
      // The name it had: names repeat after a deletion, and an undo keeps them as they were.
      if (b) b->set_name(s.names[i]);
    }
    // A null is pushed as well when there is no button, to keep index i the same in the strip and
    // the movie.
    FrameStrip::of(engine).buttons.push_back(b);
  }
  FigurePositions::of(engine) = s.figures;
  FrameStrip::of(engine).button_count = s.movnum;
  FrameStrip::of(engine).free_places = s.MaxMovie;
  FrameStrip::of(engine).current = s.Video_Cut_Num_Now;
  PendingPress::of(engine).side = s.LR_num;
  SelectBt::Bg_img_Num = s.Bg_img_Num;
  Videoclips::Sc_X = s.Sc_X;
  Videoclips::Pos_Cha = s.Pos_Cha;
  PendingPress& press = PendingPress::of(engine);
  press.clips = s.act_num;
  press.sides = s.act_lr;
  press.count = s.act_index;
  for (auto& p : parts_)
    if (p.restore && s.parts.contains(p.name)) p.restore(engine, s.parts[p.name]);
  // Needs the restored buttons and counts; the saved scroll position is set after it so that the
  // layout cannot override it.
  layout_strip(engine, false);
  if (s.have_strip)
    if (scene::Object* strip = engine.find("B_View_Text")) strip->set_anchored_position(s.strip_scroll);
  // Music and the other settings reach their windows again.
  if (auto& apply = links(engine).apply_settings) apply(engine);
  if (auto& preview = links(engine).preview_current_frame) preview(engine);
}

bool EditHistory::same_settings(const EditorState& a, const EditorState& b) {
  return a.movie.music() == b.movie.music() && a.Bg_img_Num == b.Bg_img_Num && a.parts == b.parts;
}

void EditHistory::keep_settings(EditorState& target, const EditorState& now) {
  target.movie.set_music(now.movie.music());
  target.Bg_img_Num = now.Bg_img_Num;
  target.parts = now.parts;
}

bool EditHistory::go(scene::Engine& engine, std::vector<Step>& from, std::vector<Step>& to) {
  // Refused inside an open step, whose starting snapshot would no longer fit the state it is
  // compared with.
  if (from.empty() || depth_ > 0) return false;
  Step step = std::move(from.back());
  from.pop_back();
  EditorState now = capture(engine);
  // A step that changed no settings must not bring old ones back: if a frame was added and the
  // music was changed later outside a step, undo removes the frame and keeps the music.
  if (!step.settings_changed) keep_settings(step.state, now);
  // The flag goes along to the other list, so the way back treats settings the same.
  to.push_back({std::move(now), step.settings_changed});
  restore(engine, step.state);
  changed.emit(engine);
  refresh_buttons(engine);
  return true;
}

bool EditHistory::undo(scene::Engine& engine) { return go(engine, undo_, redo_); }
bool EditHistory::redo(scene::Engine& engine) { return go(engine, redo_, undo_); }

void EditHistory::touched(scene::Engine& engine) {
  if (depth_ > 0) return;  // the step around it reports it
  changed.emit(engine);
}

void EditHistory::open(scene::Engine& engine) {
  // Only the outermost step takes the snapshot; inner ones just raise the depth.
  if (depth_++ == 0) before_ = capture(engine);
}

void EditHistory::close(scene::Engine& engine) {
  // Deleting the sole frame opens a second step inside the first: depth goes 1, 2, 1, 0, and just
  // the last close records, giving one undo entry.
  if (--depth_ > 0 || !before_) return;
  EditorState before = std::move(*before_);
  before_.reset();
  // A press that changed nothing (a full timeline, an empty slot) is no step.
  const EditorState after = capture(engine);
  if (before == after) return;
  const bool settings_changed = !same_settings(before, after);
  undo_.push_back({std::move(before), settings_changed});
  // Past the limit the oldest step is dropped, which bounds the memory held by the snapshots.
  if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
  // The redo states followed from the state before this step, so they no longer apply.
  redo_.clear();
  changed.emit(engine);
  refresh_buttons(engine);
}

void EditHistory::refresh_buttons(scene::Engine& engine) const {
  auto show = [&engine](const char* name, bool on) {
    if (scene::Object* o = engine.find(name))
      if (auto* b = o->get_component<scene::Button>()) b->interactable = on;
  };
  show("UndoButton", can_undo());
  show("RedoButton", can_redo());
}

// The destructor closes the step, so a function that returns early or throws still leaves the
// depth balanced.
EditStep::EditStep(scene::Engine& engine) : engine_(engine) { EditHistory::of(engine_).open(engine_); }
EditStep::~EditStep() { EditHistory::of(engine_).close(engine_); }


}  // namespace vantorel::editor
