"""The deliberate faults of `make mutate`: each a small edit a person would notice.

name     what the fault is, as it would be reported
file     the file it breaks, from the repository's top
find     text that is in the file exactly once (the run stops with "text not found" otherwise)
put      what replaces it
targets  what to build before the tests run (the test programs and, for end-to-end tests, the app)
tests    a CTest regular expression: the tests that should catch it (the fault counts as caught
         only when one of them fails)

A fault that is missed is a test to write, never an entry to drop.
"""

APP = ["vantorel"]

FAULTS = [
    {
        "name": "saving-drops-numbers",
        "file": "src/storage/slots.cpp",
        "find": "          wrote = p->set_int(key, v);",
        "put": "          wrote = true;",
        "targets": ["storage_tests"],
        "tests": r"^SaveSlots\.",
    },
    {
        "name": "slot-key-names-changed",
        "file": "src/storage/slots.cpp",
        "find": 'return "clips_" + std::to_string(slot) + "_" + field + "_" + std::to_string(frame);',
        "put": 'return "clip_" + std::to_string(slot) + "_" + field + "_" + std::to_string(frame);',
        "targets": ["storage_tests"],
        "tests": r"^SaveSlots\.AThreeFrameMovieLandsInTheFileUnderItsKeys$",
    },
    {
        "name": "reward-gate-open",
        "file": "src/storage/save_system.cpp",
        "find": "if (!offline && broker->Reward_point == 0) {",
        "put": "if (false) {",
        "targets": ["storage_tests"],
        "tests": r"^SaveFlow\.",
    },
    {
        "name": "early-ad-close-rewards",
        "file": "src/scene/ad_sdk.cpp",
        "find": "if (watched_to_end && ad->format_ == AdFormat::Rewarded)",
        "put": "if (ad->format_ == AdFormat::Rewarded)",
        "targets": ["ads_tests"],
        "tests": r"^RewardedAd\.",
    },
    {
        "name": "store-damage-not-told",
        "file": "src/storage/save_system.cpp",
        "find": "  if (p->untold_set_asides().empty()) return;",
        "put": "  return;",
        "targets": ["e2e_tests"] + APP,
        "tests": r"^DamagedStore\.",
    },
    {
        "name": "damaged-store-deleted",
        "file": "src/scene/preferences.cpp",
        "find": "  if (!ec) fs::rename(path_, aside, ec);",
        "put": "  if (!ec) fs::remove(path_, ec);",
        "targets": ["e2e_tests"] + APP,
        "tests": r"^DamagedStore\.",
    },
    {
        "name": "typed-text-dropped",
        "file": "src/scene/ui_system.cpp",
        "find": "          f->append(e.text);",
        "put": "",
        "targets": ["settings_tests", "app_tests"],
        "tests": r"^(SpeechWindow|KeyboardShortcuts|WindowTyping)\.",
    },
    {
        "name": "return-does-not-submit",
        "file": "src/scene/ui_system.cpp",
        "find": "      blur();\n      f->submit();",
        "put": "      blur();",
        "targets": ["settings_tests", "app_tests"],
        "tests": r"^(SpeechWindow|KeyboardShortcuts|WindowTyping)\.",
    },
    {
        "name": "escape-does-not-cancel",
        "file": "src/scene/ui_system.cpp",
        "find": "      blur();\n      f->cancel();",
        "put": "      blur();",
        "targets": ["settings_tests", "app_tests"],
        "tests": r"^(SpeechWindow|KeyboardShortcuts|WindowTyping)\.",
    },
    {
        "name": "window-typing-never-opened",
        "file": "app/app.cpp",
        "find": "if (s.active) backend->start_text_input(s.area);",
        "put": "if (s.active) {}",
        "targets": ["app_tests"],
        "tests": r"^WindowTyping\.",
    },
    {
        "name": "locale-ignored",
        "file": "src/scene/platform.cpp",
        "find": "if (v && *v) return Platform::parse_language(v);",
        "put": "if (v && *v) return SystemLanguage::English;",
        "targets": ["e2e_tests"] + APP,
        "tests": r"^Language\.",
    },
    {
        "name": "start-button-english-only",
        "file": "src/ui/start_bt.cpp",
        "find": 'start->text = jp ? "スタート" : "START";',
        "put": 'start->text = "START";',
        "targets": ["ui_tests"],
        "tests": r"(^|/)(TitleScreen|LabelTable)\.",
    },
    {
        "name": "japanese-play-button-in-english",
        "file": "assets/scenes/SelectMovie.json",
        "find": '"text": "\\u518d\\u751f",',
        "put": '"text": "play",',
        "targets": ["ui_tests"],
        "tests": r"(^|/)(TitleScreen|LabelTable)\.",
    },
    {
        "name": "delete-one-removes-the-last",
        "file": "src/editor/del_bt.cpp",
        "find": "  movie.remove(c);\n",
        "put": "  movie.remove_last();\n",
        "targets": ["editor_tests"],
        "tests": r"(^|/)Delete(Current|Frames)\.",
    },
    {
        "name": "movie-drops-its-last-frame",
        "file": "src/player/video_play_sys_1.cpp",
        "find": "  if (Play_Count1 < movnum) {",
        "put": "  if (Play_Count1 + 1 < movnum) {",
        "targets": ["player_tests"],
        "tests": r"^Player",
    },
    {
        "name": "export-pictures-black",
        "file": "src/scene/frame_capture.cpp",
        "find": "    if (!own_picture) engine_.render();\n    else if (!draw_picture_(*r)) return;\n",
        "put": "",
        "targets": ["e2e_tests"] + APP,
        "tests": r"^Render\.",
    },
    {
        "name": "export-shows-the-player-buttons",
        "file": "app/render_command.cpp",
        "find": "                      [&e](scene::Renderer& r) { return player::draw_movie_picture(e, r); });\n",
        "put": "                      [&e](scene::Renderer& r) { e.render(); (void)r; return true; });\n",
        "targets": ["e2e_tests"] + APP,
        "tests": r"^Export\.TheScriptEndsWithExportAndTheGalleryHoldsTheMovieAlone$",
    },
    {
        "name": "sound-effects-silent",
        "file": "src/scene/audio_mixer.cpp",
        "find": "constexpr float kEffectsGain = 1.0f;",
        "put": "constexpr float kEffectsGain = 0.0f;",
        "targets": ["e2e_tests"] + APP,
        "tests": r"^Render\.TheEffectsAreInTheMovieAtTheImpacts$",
    },
    {
        "name": "player-offset-sign-flipped",
        "file": "src/player/video_play_sys_1.cpp",
        "find": "float(editor::Movie::of(engine())[Play_Count1].stage_offset) * 260.0f",
        "put": "float(editor::Movie::of(engine())[Play_Count1].stage_offset) * -260.0f",
        "targets": ["player_tests"],
        "tests": r"^Player",
    },
    {
        "name": "preview-offset-sign-flipped",
        "file": "src/preview/preview_main.cpp",
        "find": "float(movie.back().stage_offset) * kShiftPerStep",
        "put": "-float(movie.back().stage_offset) * kShiftPerStep",
        "targets": ["preview_tests"],
        "tests": r"^Previews\.",
    },
    {
        "name": "speech-not-saved",
        "file": "src/settings/inpun_f_sc.cpp",
        "find": "    movie.set_text(movie.size() - 1, label_->text);",
        "put": "",
        "targets": ["settings_tests", "app_tests"],
        "tests": r"^(SpeechWindow|KeyboardShortcuts|WindowTyping)\.",
    },
    {
        "name": "recorder-overwrites",
        "file": "src/scene/screen_recorder.cpp",
        "find": "  for (int n = 2; fs::exists(target) && n < 1000; ++n)\n"
                "    target = fs::path(s.gallery_dir) / (stem + \"_\" + std::to_string(n) + \".mp4\");\n"
                "  if (fs::exists(target) || !fs::copy_file(temp_path(), target, fs::copy_options::none, ec)) {",
        "put": "  if (!fs::copy_file(temp_path(), target, fs::copy_options::overwrite_existing, ec)) {",
        "targets": ["device_tests"],
        "tests": r"^Recorder\.",
    },
    {
        "name": "recorder-drops-a-second-video",
        "file": "src/scene/screen_recorder.cpp",
        "find": "    target = fs::path(s.gallery_dir) / (stem + \"_\" + std::to_string(n) + \".mp4\");\n",
        "put": "    break;\n",
        "targets": ["device_tests"],
        "tests": r"^Recorder\.",
    },
]
