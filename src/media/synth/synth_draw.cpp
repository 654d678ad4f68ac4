/*
 * Turns a frame index into a clip time from 0 to 1, sets up a centred 1280 x 720 drawing space on
 * a white surface, and hands the frame to the painter for the plan's layout. Stage frames first
 * place both figures for that time, then paint rig, auras, figures with props, rig front and
 * remaining effects in that order, so later layers cover earlier ones.
 */
#include "media/synth/synth_draw.h"

#include <algorithm>

#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth {
namespace {

using namespace drawing;

// The two figures with what they hold, their rig and their effects. Auras glow behind the
// figures, everything else is drawn over them.
void draw_stage(cairo_t* cr, const Plan& plan, double t, int index) {
  const Stage s = stage_at(plan, t);
  const Figure& owner = plan.rig_by_target ? s.target : s.actor;
  draw_rig(cr, plan, owner, t, false);
  for (const Fx& f : plan.fx)
    if (f.kind == FxKind::Aura) draw_fx(cr, f, s, t, plan.seed, index);
  // Figures climbing out of holes are hidden below the ground line.
  if (plan.clip_ground) {
    cairo_save(cr);
    cairo_rectangle(cr, -2000, -2000, 5280, 2000 + kGroundY);
    cairo_clip(cr);
  }
  draw_figure(cr, s.target, kTargetInk);
  draw_prop(cr, s.target, plan.target_prop, kTargetInk);
  draw_figure(cr, s.actor, kActorInk);
  draw_prop(cr, s.actor, plan.actor_prop, kActorInk);
  if (plan.clip_ground) cairo_restore(cr);
  draw_rig(cr, plan, owner, t, true);
  for (const Fx& f : plan.fx)
    if (f.kind != FxKind::Aura) draw_fx(cr, f, s, t, plan.seed, index);
}

}  // namespace

namespace drawing {

Stage stage_at(const Plan& plan, double t) {
  // Eased share of the walk done, held at 0 before it and 1 after. With a move from 0.2 to 0.6, t
  // = 0.3 is a quarter through and gives about 0.16. The 1e-3 floor avoids dividing by zero when
  // both times match.
  const double m = ease(clamp01((t - plan.move_t0) / std::max(1e-3f, plan.move_t1 - plan.move_t0)));
  Stage s;
  s.actor = place(plan.actor.sample(float(t)), plan.actor_x0 + (plan.actor_x1 - plan.actor_x0) * m,
                  plan.actor_y0 + (plan.actor_y1 - plan.actor_y0) * m, 1);
  s.target = place(plan.target.sample(float(t)), plan.target_x0 + (plan.target_x1 - plan.target_x0) * m,
                   plan.target_y0 + (plan.target_y1 - plan.target_y0) * m, -1);
  // Needs the figures placed above, since the owner may supply the firing point.
  s.muzzle = rig_muzzle(plan, plan.rig_by_target ? s.target : s.actor, t);
  return s;
}

}  // namespace drawing

void draw_frame(cairo_t* cr, int width, int height, const Plan& plan, int index, TextLayout& text) {
  cairo_save(cr);
  // Pure white ground everywhere, letterbox included.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  const double scale = std::min(width / 1280.0, height / 720.0);
  // Centres the scaled frame: a 1000 x 720 surface gets scale 0.78125 and a 78.75 pixel band above
  // and below.
  cairo_translate(cr, (width - 1280 * scale) / 2, (height - 720 * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  if (!text.ready) fit_text(cr, plan, text);

  // The last frame lands exactly on 1; a single-frame plan stays at 0.
  const double t = plan.frames > 1 ? double(index) / double(plan.frames - 1) : 0;
  switch (plan.layout) {
    case Layout::Face: draw_face(cr, plan, t, index); break;
    case Layout::Map: draw_map(cr, plan, t, index, text); break;
    case Layout::Bomb: draw_bomb(cr, plan, t); break;
    case Layout::End: draw_end(cr, plan, t, index, text); break;
    case Layout::TextCard: draw_card(cr, plan, t, index, text); break;
    case Layout::Lines:
    case Layout::InputText: draw_speech(cr, plan, t, text); break;
    case Layout::Stage: draw_stage(cr, plan, t, index); break;
  }
  cairo_restore(cr);
}

}  // namespace vantorel::media::synth
