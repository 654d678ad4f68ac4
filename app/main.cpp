// vantorel: the desktop app, its headless automation mode and the catalogue dump.
#include <cstdio>
#include <iostream>

#include "app.h"
#include "catalogue/table/catalogue_json.h"
#include "options.h"
#include "render_command.h"
#include "scene/asset_dir.h"
#include "script_runner.h"
#include "stop_signal.h"

using namespace vantorel;

// Works without an App: it needs only the assets folder and the catalogue inside it. The || stops
// at the first step that fails, so `error` holds that step's message. The status is 1, where main
// gives 2 for bad flags.
static int dump_catalogue() {
  catalogue::CatalogueTable table;
  std::string assets, error;
  if (!scene::find_asset_dir(assets, error) || !catalogue::load_catalogue(catalogue::catalogue_path(assets), table, error)) {
    std::fprintf(stderr, "vantorel: %s\n", error.c_str());
    return 1;
  }
  std::cout << catalogue::catalogue_to_json(table).dump(1) << std::endl;
  return 0;
}

int main(int argc, char** argv) {
  app::install_stop_handlers();
  // `render` selects this command only as the first argument. It gets what follows, so `vantorel
  // render a b` hands over two arguments, a and b, and parse_options is not called here.
  if (argc > 1 && std::string(argv[1]) == "render") return app::run_render(argc - 2, argv + 2);
  app::Options options;
  std::string error;
  if (!app::parse_options(argc, argv, options, error)) {
    std::fprintf(stderr, "vantorel: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::cout << app::usage_text() << "\ncommands:\n" << app::render_usage();
    return 0;
  }
  if (options.version) {
    std::cout << "vantorel " << VANTOREL_VERSION << "\n";
    return 0;
  }
  if (options.dump_catalogue) return dump_catalogue();
  // These three checks leave two cases: --headless together with --script, or neither. Further
  // down, options.script alone can therefore choose between the script runner and the window.
  if (options.script && !options.headless) {
    std::fprintf(stderr, "vantorel: --script runs headless; add --headless\n");
    return 2;
  }
  if (options.headless && options.dump_on_signal) {
    std::fprintf(stderr, "vantorel: --dump-on-signal is for the window; a script writes dumps with `dump FILE`\n");
    return 2;
  }
  if (options.headless && !options.script) {
    std::fprintf(stderr, "vantorel: --headless needs --script FILE\n");
    return 2;
  }
  // May create the data folder or the playback log, so it waits until --help, --version and the
  // catalogue dump have returned and the flags are known to fit together.
  if (!app::check_option_paths(options, error)) {
    std::fprintf(stderr, "vantorel: %s\n", error.c_str());
    return 2;
  }

  std::string script;
  // Read before the App is built, so an unreadable script ends with status 2 ahead of any init.
  if (options.script && !app::read_script(*options.script, script, error)) {
    std::fprintf(stderr, "vantorel: --script %s %s\n", options.script->c_str(), error.c_str());
    return 2;
  }

  app::App application(options);
  if (!application.init(error)) {
    std::fprintf(stderr, "vantorel: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  if (options.script) {
    app::ScriptRunner runner(application);
    // A line cut short by a stop signal fails; the signal is what counts then.
    if (!runner.run_text(*options.script, script, error) && !app::stop_signal()) {
      std::fprintf(stderr, "vantorel: %s\n", error.c_str());
      status = 1;
    }
  } else {
    status = application.run_window();
    if (!application.failure().empty()) {
      std::fprintf(stderr, "vantorel: %s\n", application.failure().c_str());
      status = 1;
    }
  }
  // Replaces the 0 or 1 that either branch above left in `status`.
  if (app::stop_signal()) {
    std::fprintf(stderr, "vantorel: stopped by %s\n", app::stop_signal_name());
    return app::stop_exit_status();
  }
  return status;
}
