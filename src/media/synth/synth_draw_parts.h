#pragma once
// The parts a frame is drawn from, each in its own file: figures, what they hold, rigs, effects,
// whole-screen scenes and words.
#include <cairo.h>

#include <cstdint>

#include "media/synth/synth_canvas.h"
#include "media/synth/synth_draw.h"

namespace vantorel::media::synth::drawing {

// Figures (synth_figure.cpp).
Figure place(const Pose& pose, double base_x, double base_y, double facing);
void draw_figure(cairo_t* cr, const Figure& f, std::uint32_t ink);
// Both figures as placed at time t (0..1) of the clip.
Stage stage_at(const Plan& plan, double t);

// Objects held in the front hand (synth_props.cpp) and big things beside the actor
// (synth_rigs.cpp). Rigs are drawn twice: behind the figures, then in front of them.
void draw_prop(cairo_t* cr, const Figure& f, Prop prop, std::uint32_t ink);
void draw_rig(cairo_t* cr, const Plan& plan, const Figure& a, double t, bool front);
// How long a rig takes to come on stage (fraction of the clip), and whether it rises out of
// the ground (set pieces) rather than fading (machines, which come in smoke).
inline constexpr double kRigArrive = 0.08;
bool rises(Rig r);
// Where a rig's gun fires from at time t (the owner's hand when the rig has none).
P rig_muzzle(const Plan& plan, const Figure& owner, double t);
// The far end of a held weapon that strikes (blade point, axe or hammer head, whip tip); the
// hand itself for props that do not strike.
P prop_tip(const Figure& f, Prop prop);

// Effects (synth_effects.cpp) and the things shots carry (synth_projectiles.cpp).
void draw_fx(cairo_t* cr, const Fx& f, const Stage& s, double t, std::uint32_t seed, int frame);
void blast(cairo_t* cr, P c, double u, double size, std::uint32_t seed, std::uint32_t tint = 0xFFFF9000);
void projectile(cairo_t* cr, Shape shape, P at, double angle, double size, std::uint32_t colour);

// Whole-screen scenes (synth_face.cpp, synth_screens.cpp).
void draw_face(cairo_t* cr, const Plan& p, double t, int frame);
void draw_map(cairo_t* cr, const Plan& p, double t, int frame, const TextLayout& text);
void draw_bomb(cairo_t* cr, const Plan& p, double t);
void draw_end(cairo_t* cr, const Plan& p, double t, int frame, const TextLayout& text);
void draw_card(cairo_t* cr, const Plan& p, double t, int frame, const TextLayout& text);
void draw_speech(cairo_t* cr, const Plan& p, double t, const TextLayout& text);

// Words (synth_text.cpp).
void fit_text(cairo_t* cr, const Plan& p, TextLayout& out);
void show_lines(cairo_t* cr, const TextLayout& text, double cx, double cy, double alpha, std::uint32_t colour);

}  // namespace vantorel::media::synth::drawing
