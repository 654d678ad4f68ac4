#pragma once
// `vantorel render (--slot N | --demo) --out FILE.mp4 [--resolution WxH] [--data-dir DIR]
// [--clips DIR] [--music FILE] [--lang ja|en]`: plays a movie through the real player scene
// headless, faster than real time, and writes it with its music (the file's, with --music) to an
// MP4 file.
namespace vantorel::app {

int run_render(int argc, char** argv);
// A render's work folder in the temporary folder: <prefix>XXXXXX.
inline constexpr const char* kRenderWorkPrefix = "vantorel-render-";
// The usage text of `vantorel render` (also part of `vantorel --help`).
const char* render_usage();

}  // namespace vantorel::app
