#include "scene/toast.h"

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
  // Re-queued every step: overlays are drawn once and dropped.
  sub_ = engine_.step_finished.subscribe([this] {
    double now = engine_.time();
    std::erase_if(items_, [now](const Item& i) { return i.until <= now; });
    if (items_.empty()) return;
    std::vector<std::string> texts;
    for (auto& i : items_) texts.push_back(i.text);
    engine_.ui().add_overlay([texts](Renderer& r) {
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

Toasts::~Toasts() { engine_.step_finished.unsubscribe(sub_); }

void Toasts::show(const std::string& text, double seconds) {
  engine_.log().write("notice: " + text);
  history_.push_back(text);
  items_.push_back({text, engine_.time() + seconds});
}

std::vector<std::string> Toasts::visible() const {
  std::vector<std::string> out;
  for (auto& i : items_) out.push_back(i.text);
  return out;
}

}  // namespace vantorel::scene
