/*
 * Serves house banner ads through the engine's scheduling and overlay passes. A load that can be
 * served picks its text at once, but takes effect in a deferred call of the asking component, so
 * loaded state changes when that call runs, not when the request returns. The placement banner
 * needs a finished load before show() does anything; adaptive views carry their own loaded state
 * and are drawn as soon as it is set. advance_media() queues an overlay for the next drawing pass,
 * and that overlay calls draw(), which reads both kinds.
 */
#include "scene/banner_sdk.h"

#include <algorithm>

#include "scene/component.h"
#include "scene/engine.h"
#include "scene/renderer.h"
#include "scene/ui_system.h"

namespace vantorel::scene {

namespace {

// House ads: Vantorel advertises itself.
const char* const kHouseAds[] = {
    "Vantorel  -  make your own stick-figure battle movie!",
    "Vantorel  -  88 frames, 661 moves, one epic fight.",
    "Vantorel  -  save your fights in three slots and play them back.",
};

constexpr float kBannerW = 640, kBannerH = 50;

}  // namespace

BannerSdk::BannerSdk(Engine& engine, BannerSettings settings) : engine_(engine), settings_(std::move(settings)) {
  engine_.add_media_client(this);
}

BannerSdk::~BannerSdk() { engine_.remove_media_client(this); }

void BannerSdk::advance_media(double) {
  // Several steps may pass before one drawing pass; the flag keeps them from stacking the same
  // strip, and the overlay clears it when it runs.
  if (overlay_pending_) return;
  overlay_pending_ = true;
  // The overlay holds a bare this, so it tests alive_ first: that count falls to zero with the
  // layer, and an overlay still queued then returns without touching it.
  std::weak_ptr<int> alive = alive_;
  engine_.ui().add_overlay([this, alive](Renderer& r) {
    if (alive.expired()) return;
    overlay_pending_ = false;
    draw(r);
  });
}

// The layer is an engine service, so it goes with its engine.
BannerSdk& BannerSdk::install(Engine& engine, BannerSettings settings) {
  engine.remove_service<BannerSdk>();
  return engine.set_service(std::make_shared<BannerSdk>(engine, std::move(settings)));
}

void BannerSdk::uninstall(Engine& engine) { engine.remove_service<BannerSdk>(); }

BannerSdk* BannerSdk::of(Engine& engine) { return engine.service<BannerSdk>(); }

void BannerSdk::initialize(const std::string& game_id, bool test_mode, Component& owner, std::function<void()> completed,
                           std::function<void(const std::string&, const std::string&)> failed) {
  test_mode_ = test_mode;
  if (game_id.empty()) {
    engine_.schedule(owner, [failed] { if (failed) failed("INVALID_ARGUMENT", "the game id is empty"); }, 0);
    return;
  }
  initialized_ = true;
  engine_.schedule(owner, [completed] { if (completed) completed(); }, 0);
}

bool BannerSdk::can_serve(std::string& why) const {
  if (!initialized_) why = "the banner layer is not initialised";
  else if (!settings_.online || !engine_.platform().network_reachable()) why = "no network: ads are offline";
  else return true;
  return false;
}

std::string BannerSdk::next_sponsor() {
  // Rotates by the count of picks: loads_ 0, 1, 2, 3 give ads 0, 1, 2 and 0 again. load_view()
  // draws from the same count.
  std::string s = kHouseAds[std::size_t(loads_) % std::size(kHouseAds)];
  ++loads_;
  return test_mode_ ? "[test] " + s : s;
}

void BannerSdk::load(const std::string& placement, Component& owner, std::function<void()> loaded,
                     std::function<void(const std::string&)> error) {
  std::string why;
  if (placement.empty()) why = "no placement id";
  // An empty placement fails before can_serve() is asked, so its own message stands. Failures wait
  // load_seconds just as a success does, and leave loaded_ and sponsor_ from an earlier load as
  // they were.
  if (!why.empty() || !can_serve(why)) {
    engine_.schedule(owner, [error, why] { if (error) error(why); }, settings_.load_seconds);
    return;
  }
  std::string sponsor = next_sponsor();
  engine_.schedule(owner, [this, loaded, sponsor] {
    loaded_ = true;
    sponsor_ = sponsor;
    if (loaded) loaded();
  }, settings_.load_seconds);
}

void BannerSdk::show(const std::string&, Component& owner, std::function<void()>, std::function<void()>,
                     std::function<void()> shown) {
  if (!loaded_) return;
  visible_ = true;
  engine_.schedule(owner, [shown] { if (shown) shown(); }, 0);
}

void BannerSdk::hide() { visible_ = false; }

RectF BannerSdk::banner_rect() const {
  float x = (kCanvasWidth - kBannerW) / 2;
  float y = position_ == BannerPosition::TopCenter ? 0 : kCanvasHeight - kBannerH;
  return {x, y, kBannerW, kBannerH};
}

std::shared_ptr<BannerView> BannerSdk::create_adaptive_view(BannerPosition p) {
  auto v = std::make_shared<BannerView>();
  int w = engine_.platform().screen_width(), h = engine_.platform().screen_height();
  // Adaptive height: about an eighth of a landscape screen, between the usual 50 and 90.
  v->w_ = float(w);
  // A height of 480 gives 60; 320 would give 40 and is raised to 50; 1080 would give 135 and is
  // cut to 90.
  v->h_ = std::clamp(float(h) / 8.0f, 50.0f, 90.0f);
  v->pos_ = p;
  views_.push_back(v);
  return v;
}

void BannerSdk::load_view(const std::shared_ptr<BannerView>& view, Component& owner) {
  if (!view || view->destroyed()) return;
  bool ok = settings_.online && engine_.platform().network_reachable();
  std::string sponsor = next_sponsor();
  // A weak pointer, so a pending load does not keep the view alive; one dropped or destroyed
  // meanwhile gets no callback. ok was decided at the request, so going offline later does not
  // change it.
  std::weak_ptr<BannerView> weak = view;
  engine_.schedule(owner, [weak, ok, sponsor] {
    auto v = weak.lock();
    if (!v || v->destroyed()) return;
    if (ok) {
      v->loaded_ = true;
      v->sponsor_ = sponsor;
      if (v->on_loaded) v->on_loaded();
    } else if (v->on_failed_to_load) {
      v->on_failed_to_load("no network: ads are offline");
    }
  }, settings_.load_seconds);
}

namespace {
void draw_strip(Renderer& r, RectF rect, const std::string& text) {
  DrawQuad q{rect.x + rect.w / 2, rect.y + rect.h / 2, rect.w, rect.h};
  r.fill_rect(q, Color{24, 28, 40, 235});
  DrawQuad line{q.cx, rect.y + rect.h - 1.5f, rect.w, 3};
  r.fill_rect(line, Color{60, 255, 255, 255});
  TextStyle tag;
  tag.font_px = 13;
  tag.color = Color{24, 28, 40, 255};
  tag.halign = HAlign::Center;
  tag.valign = VAlign::Middle;
  DrawQuad tq{rect.x + 18, rect.y + 13, 28, 18};
  r.fill_rect(tq, Color{255, 214, 64, 255});
  r.draw_text("Ad", tag, tq);
  TextStyle st;
  st.font_px = 20;
  st.color = Color::white();
  st.halign = HAlign::Center;
  st.valign = VAlign::Middle;
  st.wrap = false;
  // Runs from 44 to w - 16 inside the strip, clear of the "Ad" tag, which covers 4 to 32.
  DrawQuad txt{q.cx + 14, q.cy, rect.w - 60, rect.h};
  r.draw_text(text, st, txt);
}
}  // namespace

void BannerSdk::draw(Renderer& r) const {
  if (visible_ && loaded_) draw_strip(r, banner_rect(), sponsor_);
  for (auto& w : views_)
    if (auto v = w.lock(); v && v->loaded_ && !v->destroyed_) {
      float y = v->pos_ == BannerPosition::TopCenter ? 0 : kCanvasHeight - v->h_;
      draw_strip(r, RectF{(kCanvasWidth - v->w_) / 2, y, v->w_, v->h_}, v->sponsor_);
    }
}

}  // namespace vantorel::scene
