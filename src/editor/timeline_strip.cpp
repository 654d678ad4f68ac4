/*
 * Builds single frame buttons for the timeline strip and keeps the strip's look in step with the
 * movie. make_frame_button only creates a button; the caller stores it in FrameStrip's list and
 * updates the counters, and layout_strip then places the whole list. Button i stands for movie
 * frame i, so both must be in the same order before a layout. layout_strip finishes through
 * mark_current_frame and show_capacity, which read FrameStrip's current index and free places.
 */
#include "editor/timeline_strip.h"

#include <algorithm>

#include "catalogue/videoclips.h"
#include "editor/editor_links.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/palette.h"
#include "editor/piece_sc.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/widgets.h"
#include "ui/lang_change.h"

namespace vantorel::editor {

std::string lang_now(scene::Engine& engine) {
  // Once the component is registered the system language no longer counts, even while Lang_Now is
  // still unset.
  if (engine.registry().find(ui::LangChange::kType))
    // Not set yet: every reader treats that like English.
    return ui::LangChange::Lang_Now.value_or("Other");
  switch (engine.platform().system_language()) {
    case scene::SystemLanguage::Japanese: return "Japanese";
    case scene::SystemLanguage::English: return "English";
    default: return "Other";
  }
}

std::string clip_label(scene::Engine& engine, int clip) { return catalogue::Videoclips::display_name(clip, lang_now(engine)); }

// The button is not added to FrameStrip here. add_frame_buttons stores even a null result, which
// keeps list positions equal to frame indices.
scene::Object* make_frame_button(scene::Engine& engine, scene::Object* tmpl, std::uint16_t index, std::uint16_t clip,
                                 std::int8_t side, const std::string& label, scene::Color tint) {
  scene::Object* strip = engine.find("B_View_Text");
  if (!tmpl || !strip) {
    engine.log().write(std::string("frame button: ") + (tmpl ? "no \"B_View_Text\"" : "no \"MovPre\" template") +
                       "; the frame has no button");
    return nullptr;
  }
  scene::Object* b = engine.copy_object(*tmpl, nullptr);
  PieceSc* piece = b->get_component<PieceSc>();
  // A template without a PieceSc still works: the copy gets its own, so the frame's values always
  // have a place.
  if (!piece) piece = b->add_component<PieceSc>();
  piece->video_Cut_Num = index;
  piece->video_Clip_Num = clip;
  piece->video_Clip_LR_Num = side;
  b->set_size({80, 50});
  b->set_parent(strip, false);
  if (auto* img = b->get_component<scene::ImageView>()) img->color = tint;
  if (scene::Object* t = b->find("TextFirst")) {
    t->set_local_position({0, -55, t->local_position().z});
    if (auto* label_text = t->get_component<scene::TextLabel>()) {
      label_text->text = label;
      label_text->font_size = 15;
    }
  }
  if (!b->get_component<scene::Button>()) b->add_component<scene::Button>();
  if (auto& attach = links(engine).attach_frame_preview)
    attach(engine, *b);
  else
    engine.log().write("frame button: no frame preview to open");
  b->set_active(true);
  return b;
}

void layout_strip(scene::Engine& engine, bool show_last) {
  scene::Object* strip = engine.find("B_View_Text");
  if (!strip) return;
  const auto& movs = FrameStrip::of(engine).buttons;
  // A missing button is skipped but keeps its place: with button 1 gone, button 2 still sits at 40
  // + 84 * 2 = 208.
  for (std::size_t i = 0; i < movs.size(); ++i) {
    scene::Object* b = movs[i].get();
    if (!b) continue;
    b->set_local_position({kFrameFirstX + kFrameStep * float(i), 15, b->local_position().z});
    // The small number on the button follows the frame's place in the movie.
    if (scene::Object* no = b->find("FrameNo"))
      if (auto* t = no->get_component<scene::TextLabel>()) {
        // With no frame at this index the label falls back to the left side, so index 2 reads "3
        // L".
        const Frame* f = Movie::of(engine).at(i);
        std::int8_t side = f ? f->side : 1;
        t->text = std::to_string(i + 1) + (side == -1 ? "  R" : "  L");
      }
  }
  scene::Object* view = strip->parent();
  float view_w = view ? view->size().x : strip->size().x;
  // Never narrower than the view. Three buttons need 40 * 2 + 84 * 3 = 332, so a wider view
  // decides the width instead.
  strip->set_size({std::max(view_w, kFrameFirstX * 2 + kFrameStep * float(movs.size())), strip->size().y});
  // These two run before the ScrollView check, so a strip without one still shows its mark and
  // count.
  mark_current_frame(engine);
  show_capacity(engine);
  auto* sv = view ? view->get_component<scene::ScrollView>() : nullptr;
  if (!sv) return;
  // The width may just have shrunk, so the scroll position is brought back in range before any
  // scrolling to the last button.
  sv->clamp();
  if (show_last && !movs.empty())
    if (scene::Object* last = movs.back().get()) sv->scroll_into_view(*last);
}

void mark_current_frame(scene::Engine& engine) {
  const auto& movs = FrameStrip::of(engine).buttons;
  for (std::size_t i = 0; i < movs.size(); ++i) {
    scene::Object* b = movs[i].get();
    if (!b) continue;
    // Every button is set, not just the current one, which also clears the mark from the previous
    // frame. An index past the end marks nothing.
    const bool current = i == FrameStrip::of(engine).current;
    if (scene::Object* mark = b->find("CurrentMark")) mark->set_active(current);
    if (scene::Object* t = b->find("TextFirst"))
      if (auto* label = t->get_component<scene::TextLabel>()) label->color = current ? kCurrentLabel : kOtherLabel;
  }
}

void show_capacity(scene::Engine& engine) {
  // Rests on the free_places counter rather than the list's length, so callers must update it
  // first.
  const bool full = FrameStrip::of(engine).free_places == 0;
  if (scene::Object* count = engine.find("FrameCount"))
    if (auto* t = count->get_component<scene::TextLabel>())
      t->text = std::to_string(FrameStrip::of(engine).buttons.size()) + " / " + std::to_string(std::uint16_t(Movie::kMaxFrames));
  if (scene::Object* notice = engine.find("FullNotice"))
    notice->set_local_position({kFullNoticeX, full ? kFullNoticeShownY : kFullNoticeHiddenY, notice->local_position().z});
  // The add buttons of the kept palette, wherever it is at the moment.
  scene::Object* palette = Palette::of(engine).kept_name ? engine.find(*Palette::of(engine).kept_name) : nullptr;
  // The kept name may be unset or match no object; the scene's original name is tried then.
  if (!palette) palette = engine.find("ActBts1");
  if (!palette) return;
  for (auto& tab : palette->children())
    for (auto& action : tab->children())
      for (const char* side : {"L-Act", "R-Act"})
        if (scene::Object* add = action->find(side))
          if (auto* bt = add->get_component<scene::Button>()) bt->interactable = !full;
}

}  // namespace vantorel::editor
