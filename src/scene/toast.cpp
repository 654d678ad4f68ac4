#include "scene/toast.h"

#include <algorithm>
#include <map>
#include <memory>

#include "scene/engine.h"
#include "scene/renderer.h"
#include "scene/ui_system.h"

namespace vantorel::scene {

Toasts& Toasts::of(Engine& engine) {
  if (Toasts* t = engine.service<Toasts>()) return *t;
  return engine.set_service(std::make_shared<Toasts>(engine));
}

void Toasts::forget(Engine& engine) { engine.remove_service<Toasts>(); }

Toasts::Toasts(Engine& engine) : engine_(engine) {
  // One overlay waits for the next drawn frame at a time (headless runs draw only for
  // screenshots), and it draws the notices still up when it is drawn, not those of the step
  // that queued it.
  // A notice is still while it shows: the screen changes when the next one goes.
  change_source_ = engine_.add_change_source([this] {
    double next = kNoChange;
    for (const Item& i : items_) next = std::min(next, i.until);
    return next;
  });
  sub_ = engine_.step_finished.subscribe([this] {
    double now = engine_.time();
    std::erase_if(items_, [now](const Item& i) { return i.until <= now; });
    if (items_.empty() || overlay_pending_) return;
    overlay_pending_ = true;
    std::weak_ptr<int> alive = alive_;
    engine_.ui().add_overlay([this, alive](Renderer& r) {
      if (alive.expired()) return;
      overlay_pending_ = false;
      std::vector<std::string> texts = visible();
      if (texts.empty()) return;
      float y = kCanvasHeight - 90.0f - 56.0f * float(texts.size() - 1);
      for (auto& t : texts) {
        TextStyle st;
        st.font_px = 24;
        st.color = Color::white();
        st.halign = HAlign::Center;
        st.valign = VAlign::Middle;
        st.wrap = false;
        Vec2 size = r.measure_text(t, st, 0);
        DrawQuad box{kCanvasWidth / 2.0f, y, size.x + 48, 46, 0, false, false};
        r.fill_rect(box, Color{20, 20, 24, 220});
        r.draw_text(t, st, box);
        y += 56;
      }
    });
  });
}

Toasts::~Toasts() {
  engine_.step_finished.unsubscribe(sub_);
  engine_.remove_change_source(change_source_);
}

void Toasts::show(const std::string& text, double seconds) {
  engine_.log().write("notice: " + text);
  history_.push_back(text);
  items_.push_back({text, engine_.time() + seconds});
}

std::vector<std::string> Toasts::visible() const {
  std::vector<std::string> out;
  double now = engine_.time();
  for (auto& i : items_)
    if (i.until > now) out.push_back(i.text);
  return out;
}

}  // namespace vantorel::scene
