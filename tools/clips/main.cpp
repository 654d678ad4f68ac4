// vantorel-clips: tools for the built-in clips.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the command was missing
// or unknown.
void usage(std::FILE* out) {
  std::fputs(
      "usage: vantorel-clips <command> [options]\n"
      "  export DIR [--size WxH] [--rows A-B]   write every built-in clip as DIR/<file name>.mp4\n"
      "  sheet OUT.png [--rows A-B] [--lang ja|en]   draw a contact sheet of the built-in clips\n"
      "  similar [--rows A-B] [--threshold T]   list pairs of built-in clips that look nearly the same\n"
      "Run a command with --help for its details.\n",
      out);
}

}  // namespace

// A subcommand's argv[0] is its first argument, not a program name: "vantorel-clips sheet a.png"
// hands run_sheet an argc of 1 and "a.png". Each test checks argc first, so argv[1] is not
// compared when absent.
int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "export") == 0) return vantorel::tools::run_export(argc - 2, argv + 2);
  if (argc >= 2 && std::strcmp(argv[1], "sheet") == 0) return vantorel::tools::run_sheet(argc - 2, argv + 2);
  if (argc >= 2 && std::strcmp(argv[1], "similar") == 0) return vantorel::tools::run_similar(argc - 2, argv + 2);
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return 0;
  }
  usage(stderr);
  return 2;
}
