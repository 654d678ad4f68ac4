#pragma once
// Undo and redo of the editor's edits. The history belongs to the engine (a service), so it
// survives the trip to the player scene and back but not a restart. Each step keeps the whole
// editor state from before it: the movie, the figures' positions, the current frame,
// the free places, the frame buttons with their labels and tints, music and background.
//
// An edit is wrapped in an EditStep: the state is taken when the step opens and, when the state
// changed by the time it closes, the old state becomes one undo step and the redo steps go.
// Steps opened inside a step belong to the outer one (a load deletes everything first).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/figure_positions.h"
#include "editor/movie.h"
#include "scene/color.h"
#include "scene/event.h"
#include "scene/geometry.h"

namespace vantorel::scene {
class Engine;
}

namespace vantorel::editor {

// Everything an undo puts back.
struct EditorState {
  Movie movie;
  // The frame buttons: whether each frame has one, its name, its label and its tint.
  std::vector<bool> has_button;
  std::vector<std::string> names, labels;
  std::vector<scene::Color> tints;
  FigurePositions figures;
  std::uint16_t movnum = 0, MaxMovie = 0, Video_Cut_Num_Now = 0;
  std::int8_t LR_num = 1, Sc_X = 0;
  std::uint8_t Bg_img_Num = 0;
  std::optional<std::string> Pos_Cha;
  std::vector<std::uint16_t> act_num;
  std::vector<std::int8_t> act_lr;
  std::int8_t act_index = 0;
  scene::Vec2 strip_scroll{0, 0};
  bool have_strip = false;
  // What the parts above the editor keep (background colour and picture...), by part name.
  nlohmann::json parts = nlohmann::json::object();

  bool operator==(const EditorState&) const = default;
};

class EditHistory {
 public:
  static constexpr std::size_t kMaxSteps = 100;

  // The engine's history, made on first use.
  static EditHistory& of(scene::Engine& engine);

  // A part of the editor state kept above the editor (settings): how to read and put it back.
  void add_part(const std::string& name, std::function<nlohmann::json()> save,
                std::function<void(scene::Engine&, const nlohmann::json&)> restore);

  EditorState capture(scene::Engine& engine) const;
  void restore(scene::Engine& engine, const EditorState& state) const;

  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  std::size_t undo_steps() const { return undo_.size(); }
  std::size_t redo_steps() const { return redo_.size(); }
  // False when there is nothing to undo (or redo); otherwise the state goes back one step.
  bool undo(scene::Engine& engine);
  bool redo(scene::Engine& engine);

  // A change that is not a step of its own (a music or colour choice): the movie changed.
  void touched(scene::Engine& engine);

  // After every change of the movie: an edit, an undo, a redo, a setting. The working copy and
  // the window title follow it.
  scene::Event<scene::Engine&> changed;

  // Shows on the undo and redo buttons whether they can do anything.
  void refresh_buttons(scene::Engine& engine) const;

 private:
  friend class EditStep;
  void open(scene::Engine& engine);
  void close(scene::Engine& engine);

  struct Part {
    std::string name;
    std::function<nlohmann::json()> save;
    std::function<void(scene::Engine&, const nlohmann::json&)> restore;
  };
  // One step: the state on the other side of it, and whether the step itself changed the music
  // or the background (a load does). A step that did not keeps the settings as they are now, so
  // undoing an add does not take back a music chosen after it.
  struct Step {
    EditorState state;
    bool settings_changed = false;
  };
  static bool same_settings(const EditorState& a, const EditorState& b);
  static void keep_settings(EditorState& target, const EditorState& now);
  bool go(scene::Engine& engine, std::vector<Step>& from, std::vector<Step>& to);
  std::vector<Part> parts_;
  std::vector<Step> undo_, redo_;
  int depth_ = 0;
  std::optional<EditorState> before_;
};

// One edit: opens a step on construction and closes it on destruction.
class EditStep {
 public:
  explicit EditStep(scene::Engine& engine);
  ~EditStep();
  EditStep(const EditStep&) = delete;
  EditStep& operator=(const EditStep&) = delete;

 private:
  scene::Engine& engine_;
};

}  // namespace vantorel::editor
