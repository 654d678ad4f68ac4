#pragma once
// The program's flags, once: the parser, --help and the checks of the README and the manual
// page all read this table, so a flag added here is added everywhere.
#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace vantorel::app {

struct Flag {
  std::string_view name;   // "--data-dir"
  std::string_view value;  // the word --help shows for its value ("DIR"); empty for a switch
  // What --help says of it; "{data_dir}" and "{gallery_dir}" stand for this user's defaults.
  std::string_view help;
  std::string_view needs;  // what an empty value should have been: "a folder name"
  // Puts the value (empty for a switch) into the options; false with a message naming the flag.
  bool (*apply)(const std::string& value, Options& options, std::string& error);
};

// Every flag of the program, in the order --help lists them.
const std::vector<Flag>& program_flags();
// The flag called `name` ("-h" is --help), or null.
const Flag* find_flag(std::string_view name);

}  // namespace vantorel::app
