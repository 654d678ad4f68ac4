/*
 * Takes a house ad from load to close, with at most one showing at a time. load() schedules the
 * outcome and sets the ad's flags. show() then moves the ad into showing_, fixes the end time and
 * builds an overlay, whose clock component calls tick() each step. Running out, the close button
 * and Escape all end in finish(), which takes the overlay down. Events go through deliver() as
 * scheduled calls tied to the component that loaded the ad, so listeners run after the layer's
 * state has settled.
 */
#include "scene/ad_sdk.h"

#include <cmath>
#include <iterator>

#include "scene/component.h"
#include "scene/engine.h"
#include "scene/platform.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::scene {

namespace {

struct HouseAd {
  const char* en;
  const char* ja;
};
// House ads: Vantorel advertises itself.
constexpr HouseAd kHouseAds[] = {
    {"Make your own stick-figure battles!", "棒人間バトルを自分で作ろう！"},
    {"661 moves, 88 frames, one epic fight.", "661のアクション、88コマ、最高の一戦。"},
    {"Save your best fights in three slots and play them back.", "最高の一戦を3つの枠に保存して再生しよう。"},
};

// Above every scene root, the banner layer's strip aside.
constexpr int kOverlaySortOrder = 100000;

// Drives the countdown of the showing ad once per step.
class AdOverlayClock : public Component {
 public:
  // The layer is looked up on each call instead of being held, so the clock never keeps a pointer
  // to a layer that was replaced or removed.
  void on_update() override {
    if (AdSdk* s = AdSdk::of(engine())) s->tick();
  }
  double next_change() const override {
    AdSdk* s = AdSdk::of(engine());
    return s ? s->next_tick() : kNoChange;
  }
};

Object* add_box(Engine& e, Object* parent, const char* name, Vec2 pos, Vec2 size, Color color) {
  Object* o = e.create_object(name, parent);
  o->set_local_position({pos.x, pos.y, 0});
  o->set_size(size);
  o->add_component<ImageView>()->color = color;
  return o;
}

TextLabel* add_text(Engine& e, Object* parent, const char* name, Vec2 pos, Vec2 size, const std::string& text, float px,
                    Color color) {
  Object* o = e.create_object(name, parent);
  o->set_local_position({pos.x, pos.y, 0});
  o->set_size(size);
  auto* t = o->add_component<TextLabel>();
  t->text = text;
  t->font_size = px;
  t->color = color;
  return t;
}

// Asked anew for each text, so the countdown follows the current system language, while a sponsor
// line keeps the language it had when its load started.
bool japanese(Engine& e) { return e.platform().system_language() == SystemLanguage::Japanese; }

std::string countdown_text(Engine& e, AdFormat f, int left) {
  std::string n = std::to_string(left);
  if (f == AdFormat::Rewarded)
    return japanese(e) ? "最後まで見るとセーブが1回できます: あと " + n + " 秒" : "Watch to the end to earn a save: " + n + " s";
  return japanese(e) ? "広告はあと " + n + " 秒で終わります" : "The ad ends in " + n + " s";
}

}  // namespace

AdSdk::AdSdk(Engine& engine, AdSettings settings) : engine_(engine), settings_(std::move(settings)) {
  // The listener captures this, so the destructor has to unsubscribe it. With no ad showing,
  // Escape does nothing here.
  key_listener_ = engine_.ui().key_pressed.subscribe([this](const std::string& key) {
    if (key == "Escape" && showing_) close_showing();
  });
}

AdSdk::~AdSdk() {
  engine_.ui().key_pressed.unsubscribe(key_listener_);
  // The overlay is kept across scene loads, so no scene change would remove it; it has to go with
  // the layer.
  if (Object* o = overlay_.get()) engine_.destroy(o);
}

// The layer is an engine service, so it goes with its engine.
AdSdk& AdSdk::install(Engine& engine, AdSettings settings) {
  engine.remove_service<AdSdk>();  // the old layer lets go of its overlay first
  return engine.set_service(std::make_shared<AdSdk>(engine, std::move(settings)));
}

void AdSdk::uninstall(Engine& engine) { engine.remove_service<AdSdk>(); }

AdSdk* AdSdk::of(Engine& engine) { return engine.service<AdSdk>(); }

void AdSdk::initialize(Component& owner, std::function<void()> completed) {
  // Set at once, so is_initialized() is already true when the callback runs.
  initialized_ = true;
  engine_.schedule(owner, [completed] { if (completed) completed(); }, 0);
}

std::shared_ptr<FullScreenAd> AdSdk::create_interstitial(const std::string& unit_id) {
  return std::make_shared<FullScreenAd>(AdFormat::Interstitial, unit_id);
}

std::shared_ptr<FullScreenAd> AdSdk::create_rewarded(const std::string& unit_id) {
  return std::make_shared<FullScreenAd>(AdFormat::Rewarded, unit_id);
}

// Takes the ads in turn by the number of loads started: with three ads, loads_ 0, 1 and 2 pick
// each once and 3 wraps to the first. load() must therefore call it before raising loads_.
std::string AdSdk::next_sponsor() {
  const HouseAd& h = kHouseAds[std::size_t(loads_) % std::size(kHouseAds)];
  return japanese(engine_) ? h.ja : h.en;
}

void AdSdk::load(const std::shared_ptr<FullScreenAd>& ad, const AdRequest&, Component& owner) {
  if (!ad || ad->destroyed_ || ad->loading_ || ad->loaded_ || ad->showing_) return;
  ad->owner_ = owner.weak_from_this();
  ad->loading_ = true;
  std::string sponsor = next_sponsor();
  ++loads_;
  // The outcome is settled here, when the load starts: going offline during the wait no longer
  // fails it. A missing unit id is reported ahead of a missing network.
  std::string why;
  if (ad->unit_id_.empty()) why = "no ad unit id";
  else if (!settings_.online || !engine_.platform().network_reachable()) why = "no network: ads are offline";
  // The call holds the ad, so it outlives a caller that lets go of it. An ad destroyed during the
  // wait gets neither event. The flags change before the event, so a listener may call show()
  // right away, or load() again after a failure.
  engine_.schedule(owner, [ad, why, sponsor] {
    ad->loading_ = false;
    if (ad->destroyed_) return;
    if (why.empty()) {
      ad->loaded_ = true;
      ad->sponsor_ = sponsor;
      ad->loaded.emit();
    } else {
      ad->failed_to_load.emit(why);
    }
  }, settings_.load_seconds);
}

void AdSdk::deliver(const std::shared_ptr<FullScreenAd>& ad, std::function<void(FullScreenAd&)> fn) {
  auto owner = ad->owner_.lock();
  if (!owner || owner->destroyed()) return;
  // The ad travels with the call, so its events arrive even if the owner has let go of it.
  engine_.schedule(*owner, [ad, fn] { fn(*ad); }, 0);
}

bool AdSdk::show(const std::shared_ptr<FullScreenAd>& ad) {
  if (!ad || !ad->is_loaded()) {
    engine_.log().write("ads: show refused: no loaded ad");
    return false;
  }
  if (showing_) {
    engine_.log().write("ads: show refused: another ad is showing");
    return false;
  }
  ad->loaded_ = false;  // an ad shows once
  ad->showing_ = true;
  // showing_ and ends_at_ must be set before build_overlay(), which reads seconds_left() for the
  // first countdown text; without showing_ that would be 0.
  showing_ = ad;
  ends_at_ = engine_.time() + settings_.ad_seconds;
  build_overlay(*ad);
  if (BannerSdk* b = BannerSdk::of(engine_)) b->set_showing_fullscreen_ad(true);
  deliver(ad, [](FullScreenAd& a) { a.opening.emit(); });
  return true;
}

void AdSdk::build_overlay(const FullScreenAd& ad) {
  Engine& e = engine_;
  Object* root = add_box(e, nullptr, "AdOverlay", {0, 0}, {float(kCanvasWidth), float(kCanvasHeight)}, Color{12, 14, 22, 255});
  root->set_sort_order(kOverlaySortOrder);
  e.keep_across_loads(root);
  Object* card = add_box(e, root, "AdCard", {0, 10}, {780, 420}, Color{250, 250, 252, 255});
  Object* badge = add_box(e, card, "AdBadge", {-340, 180}, {70, 36}, Color{255, 214, 64, 255});
  add_text(e, badge, "Text", {0, 0}, {70, 36}, japanese(e) ? "広告" : "Ad", 20, Color{24, 28, 40, 255});
  add_text(e, card, "AdTitle", {0, 95}, {700, 90}, "Vantorel", 64, Color{24, 28, 40, 255});
  add_text(e, card, "AdSponsor", {0, -5}, {720, 100}, ad.sponsor_, 30, Color{40, 44, 56, 255});
  shown_left_ = seconds_left();
  // tick() finds this label by the path "AdCard/AdCountdown", so a rename of either object must be
  // made there too.
  add_text(e, card, "AdCountdown", {0, -140}, {720, 60}, countdown_text(e, ad.format_, shown_left_), 24,
           Color{52, 110, 200, 255});
  Object* close = add_box(e, root, "AdCloseBt", {560, 310}, {140, 64}, Color{120, 126, 140, 255});
  auto* b = close->add_component<Button>();
  b->pressed.subscribe([&e] {
    if (AdSdk* s = AdSdk::of(e)) s->close_showing();
  });
  add_text(e, close, "Text", {0, 0}, {140, 64}, japanese(e) ? "閉じる" : "Close", 24, Color::white());
  root->add_component<AdOverlayClock>();
  overlay_ = root;
}

int AdSdk::seconds_left() const {
  if (!showing_) return 0;
  double left = ends_at_ - engine_.time();
  // Rounds up, so 4.2 s left shows 5 and zero comes only at the end. The tiny allowance absorbs
  // floating-point error: 4.0000000001 gives 4, not 5.
  return left <= 0 ? 0 : int(std::ceil(left - 1e-9));
}

double AdSdk::next_tick() const {
  if (!showing_) return kNoChange;
  // The countdown shows whole seconds: it turns as each one runs out, and ends at zero.
  if (seconds_left() != shown_left_) return engine_.time();
  // Showing 5 with the end at time 17, the next change is at 17 - 4 = 13, when exactly 4 s are
  // left. From 1 down, the next change is the end itself.
  return shown_left_ <= 1 ? ends_at_ : ends_at_ - double(shown_left_ - 1);
}

void AdSdk::tick() {
  if (!showing_) return;
  if (engine_.time() + 1e-9 >= ends_at_) {
    finish(true);
    // finish() has emptied showing_, which the lines below read.
    return;
  }
  if (Object* o = overlay_.get())
    if (Object* c = o->find("AdCard/AdCountdown"))
      if (auto* t = c->get_component<TextLabel>()) t->text = countdown_text(engine_, showing_->format_, seconds_left());
  // Kept in step with the text even if the label was not found; otherwise next_tick() would keep
  // answering "now".
  shown_left_ = seconds_left();
}

void AdSdk::close_showing() {
  if (showing_) finish(false);
}

// Needs a showing ad; both callers check. The local pointer keeps the ad alive once showing_ is
// empty, and the reward is queued before the closed event.
void AdSdk::finish(bool watched_to_end) {
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  ad->showing_ = false;
  if (Object* o = overlay_.get()) engine_.destroy(o);
  overlay_ = ObjectRef();
  if (BannerSdk* b = BannerSdk::of(engine_)) b->set_showing_fullscreen_ad(false);
  if (watched_to_end && ad->format_ == AdFormat::Rewarded) deliver(ad, [](FullScreenAd& a) { a.reward_earned.emit(AdReward{}); });
  deliver(ad, [](FullScreenAd& a) { a.closed.emit(); });
}

void AdSdk::destroy(const std::shared_ptr<FullScreenAd>& ad) {
  if (!ad) return;
  ad->destroyed_ = true;
  ad->loaded_ = false;
  // The same teardown as finish(), but without queueing a reward or closed event.
  if (showing_ == ad) {
    showing_.reset();
    ad->showing_ = false;
    if (Object* o = overlay_.get()) engine_.destroy(o);
    overlay_ = ObjectRef();
    if (BannerSdk* b = BannerSdk::of(engine_)) b->set_showing_fullscreen_ad(false);
  }
}

std::shared_ptr<BannerView> AdSdk::create_adaptive_banner(BannerPosition position) {
  BannerSdk* b = BannerSdk::of(engine_);
  // Null when the engine has no banner layer, so callers must check the result.
  return b ? b->create_adaptive_view(position) : nullptr;
}

void AdSdk::load_banner(const std::shared_ptr<BannerView>& view, Component& owner) {
  if (BannerSdk* b = BannerSdk::of(engine_)) b->load_view(view, owner);
}

}  // namespace vantorel::scene
