// Arbitrary bytes as a music file dropped on the editor's window (the same decoding `--music`
// runs at start). The first byte picks the file's extension, as FFmpeg's guess looks at it too.
// A file is taken as the music, decoding to some sound within the length limit, or refused with
// a message naming it, and the music chosen before stays.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "editor/select_bt.h"
#include "fuzz_app.h"
#include "media/audio_file.h"
#include "scene/audio_clip.h"
#include "scene/engine.h"
#include "script_runner.h"
#include "scripted_input.h"

using namespace vantorel;
using editor::SelectBt;

namespace {

const char* const kExtensions[] = {".mp3", ".ogg", ".opus", ".flac", ".wav", ".m4a", ".aac", ".mp4", ".mkv", ".webm", "", ".txt"};

app::App*& the_app() {
  static app::App* a = nullptr;
  return a;
}

void run(app::App& a, const std::string& line) { fuzz::run_line(a, line); }

}  // namespace

// One app lives across inputs, with its worker threads: see leak_check_at_exit_only.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::leak_check_at_exit_only(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& a = the_app();
  // As a person starts: the title, then the editor, whose music window takes dropped files.
  if (!a) fuzz::shared_editor(a);
  if (size == 0) return 0;
  const std::string dir = fuzz::temp_dir() + "/music";
  std::filesystem::create_directories(dir);
  // A new name for every input: the app keeps the last decoded file by its name, size and time.
  static unsigned long count = 0;
  const std::string path = dir + "/" + std::to_string(++count) + kExtensions[data[0] % std::size(kExtensions)];
  fuzz::write_file(path, data + 1, size - 1);

  const std::string before = "/earlier/choice.ogg";
  SelectBt::BgmFile = before;
  std::string error;
  fuzz::check(app::drop_file(*a, path, error), "drop: " + error);
  const bool taken = SelectBt::BgmFile == path;
  fuzz::check(taken || SelectBt::BgmFile == before, "a refused file changed the music to " + SelectBt::BgmFile.value_or("none"));

  // Taken: the decoded sound is kept for the player. Refused: the same reason again.
  scene::AudioClipPtr clip = a->engine().resources().load_audio_file(path, error);
  if (taken) {
    fuzz::check(clip != nullptr, "a taken file does not load: " + error);
    const std::size_t samples = clip->samples().size();
    fuzz::check(samples > 0 && samples % scene::kAudioChannels == 0, "a taken file has " + std::to_string(samples) + " samples");
    fuzz::check(clip->seconds() <= media::kMaxMusicSeconds + 1, "a taken file lasts " + std::to_string(clip->seconds()) + " s");
  } else {
    fuzz::check(clip == nullptr, "a refused file loads");
    fuzz::check(error.rfind(path + ": ", 0) == 0, "the refusal does not name the file: " + error);
  }
  SelectBt::BgmFile.reset();
  std::filesystem::remove(path);
  return 0;
}
