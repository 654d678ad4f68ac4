#pragma once
// Subcommands of vantorel-clips. Each gets the arguments after its own name and returns the
// process exit code.
namespace vantorel::tools {

// vantorel-clips export DIR [--size WxH] [--rows A-B]: every built-in clip as DIR/<file name>.mp4.
int run_export(int argc, char** argv);
// vantorel-clips sheet OUT.png [--rows A-B]: a contact sheet of the built-in clips.
int run_sheet(int argc, char** argv);
// vantorel-clips similar [--rows A-B] [--threshold T]: pairs of built-in clips that look nearly the same.
int run_similar(int argc, char** argv);

}  // namespace vantorel::tools
