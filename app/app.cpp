#include "app.h"

#include "editor/select_bt.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "editor/select_bt.h"
#include "frame_pacer.h"
#include "keyboard_shortcuts.h"
#include "signal_wake.h"
#include "player/video_play_sys_1.h"
#include "register_components.h"
#include "stop_signal.h"
#include "scene/screen_recorder.h"
#include "video_sink_adapter.h"
#include "export_choice.h"
#include "window_settings.h"
#include "scene/ad_sdk.h"
#include "scene/asset_dir.h"
#include "scene/child_process.h"
#include "scene/claimed_folder.h"
#include "render_command.h"
#include "storage/export_win.h"
#include "scene/audio_mixer.h"
#include "settings/effects_bt.h"
#include "scene/banner_sdk.h"
#include "scene/preferences.h"
#include "scene/renderer.h"
#include "scene/state_dump.h"
#include "scene/ui_system.h"
#include "scene/whole_file.h"
#include "storage/save_system.h"
#include "storage/slots.h"

namespace vantorel::app {

namespace {
// Set by SIGUSR1 with --dump-on-signal; the main loop writes the dump between steps.
volatile std::sig_atomic_t dump_requested = 0;
// After input the window keeps stepping a moment before it rests: what a press sets off in the
// next steps is shown even where nothing says it moves.
constexpr int kSettleSteps = 3;
// The longest a resting window waits without looking round (seconds): signals wake it at once
// (signal_wake.h); this only bounds what a lost wake-up could cost.
constexpr double kLongestWait = 1.0;
extern "C" void request_dump(int) {
  dump_requested = 1;
  wake_for_signal();
}

// Whole or not at all, so that a reader never sees half a dump.
void write_dump_file(scene::Engine& engine, const std::string& path) {
  std::string error;
  if (!write_state_dump(engine, path, error)) engine.log().write("cannot write the state dump: " + error);
}
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
  if (backend_) backend_->close_audio();
  if (engine_) scene::AdSdk::uninstall(*engine_);
  if (engine_) scene::BannerSdk::uninstall(*engine_);
  // The engine's objects go before the backend that draws them.
  engine_.reset();
  backend_.reset();
}

std::string App::data_dir() const { return options_.data_dir ? *options_.data_dir : default_data_dir(); }

std::string App::settings_path() const { return (std::filesystem::path(data_dir()) / "settings.json").string(); }

std::string App::first_scene() const {
  if (options_.first_scene) return *options_.first_scene;
  if (std::filesystem::exists(engine_->scene_file("Title"))) return "Title";
  return "Demo";
}

bool App::init(std::string& error) {
  std::string why;
  std::string assets;
  if (options_.asset_dir) assets = *options_.asset_dir;
  else if (!scene::find_asset_dir(assets, error)) return false;
  scene::FontFile font;
  if (!scene::find_cjk_font(font, why)) {
    error = why;
    return false;
  }
  std::string window_note;
  if (options_.headless) {
    backend_ = scene::make_headless_backend(why);
    if (!backend_) {
      error = "cannot start the headless screen: " + why;
      return false;
    }
  } else {
    scene::WindowOptions window;
    read_window_settings(settings_path(), window, window_note);
    backend_ = scene::make_window_backend(window, why);
    if (!backend_) {
      // The example scripts sit beside the assets: share/doc/vantorel/examples.
      std::filesystem::path tour = (std::filesystem::path(assets) / ".." / "doc" / "vantorel" / "examples" / "tour.txt").lexically_normal();
      std::error_code ec;
      const std::string script = std::filesystem::exists(tour, ec) ? tour.string() : "FILE";
      error = "cannot open a window (" + why + ").\n" +
              "There seems to be no display. Run headless instead, for example:\n"
              "  vantorel --headless --script " + script + "\n"
              "or give it a virtual display: xvfb-run -a -s \"-screen 0 1280x720x24\" vantorel";
      return false;
    }
  }

  scene::EngineOptions eo;
  eo.asset_dir = assets;
  eo.platform.language = options_.lang;
  eo.platform.seed = options_.seed;
  eo.deterministic_media = options_.headless;
  eo.headless = options_.headless;
  engine_ = std::make_unique<scene::Engine>(eo);
  engine_->set_renderer(&backend_->renderer());
  engine_->platform().set_screen_size(backend_->screen_width(), backend_->screen_height());
  log_echo_ = !options_.headless || std::getenv("VANTOREL_LOG") != nullptr;
  engine_->log().set_echo(log_echo_);
  if (!window_note.empty()) engine_->log().write("window: " + window_note);
  if (backend_->has_window()) {
    scene::Backend* backend = backend_.get();
    engine_->platform().set_fullscreen_switch([backend](bool on) { return backend->set_fullscreen(on); });
    engine_->platform().set_fullscreen(backend->window_state().fullscreen);
    engine_->platform().set_title_switch([backend](const std::string& title) { backend->set_title(title); });
  }
  // Keyboard text entry is on while an input field has focus, with the IME window at the field.
  engine_->ui().text_input_changed.subscribe([backend = backend_.get()](const scene::TextInputState& s) {
    if (s.active) backend->start_text_input(s.area);
    else backend->stop_text_input();
  });

  if (!catalogue::load_catalogue(catalogue::catalogue_path(engine_->resources().asset_dir()), catalogue_, why)) {
    error = "the clip catalogue cannot be read: " + why;
    return false;
  }
  setup_media();

  if (!read_settings_file(settings_path(), options_, why)) {
    error = why;
    return false;
  }
  engine_->mixer().set_effects_on(options_.effects.value_or(true));
  settings::EffectsBt::install_keeper(*engine_, [path = settings_path()](bool on, std::string& why) {
    return write_setting(path, "effects", on, "the effects switch", why);
  });
  scene::BannerSettings banners;
  if (options_.ads_game_id) banners.game_id = *options_.ads_game_id;
  if (options_.ads_online) banners.online = *options_.ads_online;
  scene::BannerSdk::install(*engine_, banners);
  scene::AdSettings ads;
  if (options_.ads_interstitial_id) ads.interstitial_unit_id = *options_.ads_interstitial_id;
  if (options_.ads_rewarded_id) ads.rewarded_unit_id = *options_.ads_rewarded_id;
  if (options_.ads_online) ads.online = *options_.ads_online;
  if (options_.ad_seconds) ads.ad_seconds = *options_.ad_seconds;
  scene::AdSdk::install(*engine_, ads);
  register_components(*engine_, catalogue_);
  player::VideoPlay_Sys_1::set_playback_log(*engine_, options_.playback_log.value_or(""));
  scene::RecorderSettings rec;
  rec.private_dir = data_dir();
  rec.gallery_dir = options_.gallery_dir ? *options_.gallery_dir : default_gallery_dir();
  rec.sink = mp4_sink_factory();
  scene::ScreenRecorder::install(*engine_, rec);
  // Export runs `vantorel render` on a copy of the movie: this program, with the same assets
  // and clips.
  storage::ExportSettings exports;
  exports.program = scene::own_program_path();
  exports.gallery_dir = rec.gallery_dir;
  exports.work_dir = data_dir();
  exports.env.emplace_back("VANTOREL_ASSETS", engine_->resources().asset_dir());
  if (options_.clips_dir) exports.extra_args = {"--clips", *options_.clips_dir};
  std::string export_warning;
  read_export_choice(settings_path(), exports, export_warning);
  if (!export_warning.empty()) engine_->log().write(export_warning);
  exports.keep_choice = [path = settings_path()](const storage::ExportChoice& choice, std::string& why) {
    return write_export_choice(path, choice, why);
  };
  storage::ExportJob::install(*engine_, std::move(exports));
  // Each app starts from the process-wide state of a fresh process (tests make several).
  engine_->registry().reset_statics();
  if (options_.music_file) {
    // Decoded now, so that a file that cannot play is said before anything starts.
    if (!engine_->resources().load_audio_file(*options_.music_file, why)) {
      error = "--music " + why;
      return false;
    }
    // Absolute, as a dropped file's path: a saved slot keeps it.
    std::error_code abs_ec;
    const std::filesystem::path full = std::filesystem::absolute(*options_.music_file, abs_ec);
    editor::SelectBt::BgmFile = abs_ec ? *options_.music_file : full.lexically_normal().string();
  }

  std::filesystem::path dir = data_dir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Without a data folder the app still runs, on a store in memory that tells the editor
  // saves cannot be kept; movies can still be made, played and recorded.
  if (std::error_code is_ec; !std::filesystem::is_directory(dir, is_ec))
    engine_->log().write("the data folder " + dir.string() + " cannot be made" + (ec ? " (" + ec.message() + ")" : "") +
                         "; saves cannot be kept; give another with --data-dir");
  // What exports and renders killed on an earlier run left behind: only folders they marked as
  // theirs, and only once their run is gone.
  {
    std::error_code tmp_ec;
    std::vector<std::string> gone = scene::sweep_dead_folders(dir.string(), storage::ExportJob::kWorkPrefix);
    for (std::string& f : scene::sweep_dead_folders(std::filesystem::temp_directory_path(tmp_ec).string(), kRenderWorkPrefix))
      gone.push_back(std::move(f));
    for (const std::string& f : gone) engine_->log().write("removed " + f + ", left by a run that was killed");
  }
  scene::Preferences::Options store;
  store.rescue = storage::rescue_whole_slots;
  engine_->set_preferences(
      std::make_unique<scene::Preferences>((dir / "preferences.sqlite").string(), &engine_->log(), std::move(store)));

  std::string audio_error;
  scene::AudioMixer* mixer = &engine_->mixer();
  if (!options_.headless) {
    if (backend_->open_audio([mixer](std::int16_t* out, int frames) { mixer->mix(out, frames); }, audio_error))
      mixer->set_realtime(true);
    else
      engine_->log().write("sound: " + audio_error + " (continuing without sound)");
  }

  install_keyboard_shortcuts(*this);

  if (!engine_->load_scene_now(first_scene(), why)) {
    error = why;
    return false;
  }
  return true;
}

void App::step() {
  // After a stop signal the step that delivered it was the last.
  if (stopped_) return;
  std::vector<scene::InputEvent> events;
  backend_->poll_events(events);
  // A stop signal, or the window destroyed by another program: handled like a window close,
  // so the scenes wind down the same way, but without a question nobody could answer.
  const bool lost = !window_gone_ && backend_->window_lost();
  if (stop_signal() || lost) {
    scene::InputEvent quit;
    quit.type = scene::InputEvent::Type::Quit;
    events.push_back(std::move(quit));
    if (lost) {
      window_gone_ = true;
      engine_->log().write("the window was closed by another program");
    } else {
      stopped_ = true;
    }
  }
  engine_->step(events);
  // A stop signal, or a lost window, quits even where a window close would first ask.
  if (stopped_ || window_gone_) engine_->request_quit();
  if (failure_.empty()) {
    failure_ = player::VideoPlay_Sys_1::playback_log_error(*engine_);
    if (!failure_.empty()) engine_->request_quit();
  }
}

void App::render() { engine_->render(); }

bool App::screenshot(const std::string& path, std::string& error) {
  render();
  const scene::Image picture = backend_->renderer().read_pixels();
  return scene::write_file_whole(
      path, [&picture](const std::string& file, std::string& why) { return scene::save_png(picture, file, why); }, error);
}

bool write_state_dump(scene::Engine& engine, const std::string& path, std::string& error) {
  const std::string text = scene::dump_state(engine).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return scene::write_file_whole(
      path,
      [&text](const std::string& file, std::string& why) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();  // a full disk shows only when the buffer goes out
        if (!out) why = "cannot write " + file + " (" + std::strerror(errno) + ")";
        return bool(out);
      },
      error);
}

int App::run_window() {
  using clock = std::chrono::steady_clock;
  if (options_.dump_on_signal) {
    struct sigaction sa {};
    sa.sa_handler = request_dump;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);
    dump_requested = 1;  // the first dump also tells the test that the window is up
  }
  // The benchmark's reference: every step run and drawn, as fast as the display takes them.
  const bool paced = std::getenv("VANTOREL_UNPACED") == nullptr;
  FramePacer pacer(backend_->refresh_rate(), backend_->vsync_requested());
  SignalWaker waker([backend = backend_.get()] { backend->wake(); });
  const auto epoch = clock::now();
  auto seconds = [epoch] { return std::chrono::duration<double>(clock::now() - epoch).count(); };
  double last = seconds();
  double owed = scene::kStepSeconds;  // the first frame at once
  double last_frame = -1;
  bool shown = false;
  bool unshown = false;  // steps ran whose picture is not on screen yet
  int settle = 0;        // steps still to run after input before the window may rest
  bool resting = false;  // the last wait was a rest of more than a step
  while (!engine_->quit_requested()) {
    const double now = seconds();
    owed += now - last;
    last = now;
    const bool input = paced && backend_->wait_events(0);
    if (input) settle = kSettleSteps;
    // Input after a rest is answered at once: while nothing moved, where the steps fall in
    // time did not matter.
    if (input && resting) owed = std::max(owed, scene::kStepSeconds);
    // Steps in which nothing would change are counted, not run: after a rest the engine's time
    // is where the clock is, and what is due runs once, at its own step.
    if (paced && owed >= scene::kStepSeconds && settle == 0) {
      const long owed_steps = long(owed / scene::kStepSeconds);
      // Input, and a stop signal (delivered as a window close), go with a step that runs.
      const long keep = input || stop_signal() ? 1 : 0;
      const long counted = engine_->skip_steps(std::min(owed_steps - keep, engine_->restful_steps()));
      owed -= double(counted) * scene::kStepSeconds;
    }
    // Fixed 60 Hz steps; after a stall catch up at most a few steps, never spiral.
    int steps = 0;
    while (owed >= scene::kStepSeconds && steps < 4) {
      step();
      owed -= scene::kStepSeconds;
      ++steps;
      if (settle > 0) --settle;
    }
    if (owed > scene::kStepSeconds) owed = 0;
    if (steps > 0) unshown = true;
    if (unshown && (!paced || seconds() >= pacer.next_frame_at(last_frame))) {
      last_frame = seconds();
      render();
      pacer.presented(backend_->last_present_seconds());
      shown = true;
      unshown = false;
    }
    if (dump_requested && shown && options_.dump_on_signal) {
      dump_requested = 0;
      write_dump_file(*engine_, *options_.dump_on_signal);
    }
    // A stop signal ends the loop within a step even when the window has no steps to make.
    if (stop_signal() && !stopped_) step();
    if (!paced) {
      if (steps == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // Wait for input, or until the next step that changes something (the next step at once
    // while something moves), or the next frame the display takes.
    const long restful = settle > 0 ? 0 : engine_->restful_steps();
    resting = restful > 1;
    double wait = double(std::min<long>(restful, 1L << 20) + 1) * scene::kStepSeconds - owed;
    if (unshown) wait = std::min(wait, pacer.next_frame_at(last_frame) - seconds());
    backend_->wait_events(std::min(wait, kLongestWait));
  }
  save_window_state();
  return stop_exit_status();
}

void App::save_window_state() {
  const scene::WindowState state = backend_->window_state();
  if (state.width <= 0 || state.height <= 0) return;
  std::string why;
  // Not being able to remember the size is no reason to fail the run.
  if (!write_window_settings(settings_path(), state, why)) engine_->log().write("window: " + why);
}

}  // namespace vantorel::app
