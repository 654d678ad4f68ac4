#!/usr/bin/env python3
"""The kill soak's judgement of a working copy, on stores the real program writes.

A kill can fall after a speech frame is added and before its line is confirmed: the working copy
then ends in that frame with no text yet. That is how a movie of the script begins, not a mix;
a frame whose other fields or whose confirmed text differ is a mix.

  check_kill_test.py --bin build/app/vantorel
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "tools", "soak", "check_kill.py")
BIN = None

START = ["wait 1", "click StartBut", "frames 3"]
SPEECH = ["add 5 L", "add 409 L", "type line 1", "key Return", "add 74 R"]


class WorkingCopy(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantorel-check-kill-")
        os.makedirs(os.path.join(self.dir, "ref"))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_app(self, data, lines):
        script = os.path.join(self.dir, "s.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", TMPDIR=self.dir)
        subprocess.run([BIN, "--headless", "--lang", "en", "--ad-seconds", "0", "--data-dir", data, "--script", script],
                       check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def judge(self, edits):
        """The script's movie is SPEECH; `edits` is where the killed run stood. Returns the
        checker's exit status for the working copy they leave."""
        for d in ("refdata", "data"):
            shutil.rmtree(os.path.join(self.dir, d), ignore_errors=True)
        self.run_app(os.path.join(self.dir, "refdata"),
                     START + SPEECH + ["dump " + os.path.join(self.dir, "ref", "movie_1_1.json")])
        data = os.path.join(self.dir, "data")
        self.run_app(data, START + edits)
        opened = os.path.join(self.dir, "opened.json")
        self.run_app(data, START + ["dump " + opened])
        return subprocess.run([sys.executable, CHECK, "copy", data, os.path.join(self.dir, "ref"), opened],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def test_a_speech_frame_before_its_line_is_confirmed_begins_the_movie(self):
        self.assertEqual(self.judge(["add 5 L", "add 409 L"]), 0)
        self.assertEqual(self.judge(["add 5 L", "add 409 L", "type line"]), 0)

    def test_the_first_frames_begin_the_movie(self):
        self.assertEqual(self.judge(["add 5 L", "add 409 L", "type line 1", "key Return"]), 0)

    def test_another_confirmed_line_is_a_mix(self):
        self.assertEqual(self.judge(["add 5 L", "add 409 L", "type line 2", "key Return"]), 1)

    def test_another_frame_before_the_speech_is_a_mix(self):
        self.assertEqual(self.judge(["add 6 L", "add 409 L"]), 1)

    def test_another_frame_after_the_speech_is_a_mix(self):
        self.assertEqual(self.judge(["add 5 L", "add 409 L", "type line 1", "key Return", "add 6 R"]), 1)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    args, rest = parser.parse_known_args()
    BIN = os.path.abspath(args.bin)
    unittest.main(argv=[sys.argv[0]] + rest)
