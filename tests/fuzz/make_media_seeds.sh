#!/usr/bin/env bash
# Writes the seed corpora of fuzz_music, fuzz_clip_file and fuzz_clip_folder: tiny sound and
# video files made with ffmpeg, each after the byte that picks its extension in the target (see
# the extension tables there). The seeds are checked in; run this only to make them again.
set -euo pipefail
cd "$(dirname "$0")/corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# seed FILE SELECTOR SOURCE: SOURCE after the byte SELECTOR (0..255).
seed() { { printf "\\$(printf '%03o' "$2")"; cat "$3"; } > "$1"; }

mkdir -p fuzz_music fuzz_clip_file fuzz_clip_folder
tone=(-f lavfi -i "sine=frequency=440:duration=0.3:sample_rate=8000")
ff "${tone[@]}" -c:a libmp3lame -b:a 8k "$work/a.mp3";   seed fuzz_music/tone.mp3 0 "$work/a.mp3"
ff "${tone[@]}" -c:a libvorbis -q:a 0 "$work/a.ogg";     seed fuzz_music/tone.ogg 1 "$work/a.ogg"
ff -f lavfi -i "sine=frequency=440:duration=0.3:sample_rate=48000" -c:a libopus -b:a 6k "$work/a.opus"
seed fuzz_music/tone.opus 2 "$work/a.opus"
ff -f lavfi -i "sine=frequency=440:duration=0.1:sample_rate=8000" -c:a flac "$work/a.flac"
seed fuzz_music/tone.flac 3 "$work/a.flac"
ff -f lavfi -i "sine=frequency=440:duration=0.1:sample_rate=8000" -ac 2 -c:a pcm_s16le "$work/a.wav"
seed fuzz_music/tone.wav 4 "$work/a.wav"
ff "${tone[@]}" -c:a aac -b:a 8k "$work/a.m4a";          seed fuzz_music/tone.m4a 5 "$work/a.m4a"
ff "${tone[@]}" -c:a aac -b:a 8k -f adts "$work/a.aac";  seed fuzz_music/tone.aac 6 "$work/a.aac"
# A video whose sound is the music; a video with no sound; words in a text file.
ff -f lavfi -i "color=c=red:s=32x18:d=0.2:r=10" "${tone[@]}" -shortest -c:v libx264 -preset ultrafast \
  -c:a aac -b:a 8k "$work/av.mp4"
seed fuzz_music/with_pictures.mp4 7 "$work/av.mp4"
ff -f lavfi -i "color=c=blue:s=32x18:d=0.2:r=10" -c:v libvpx -b:v 20k "$work/v.webm"
seed fuzz_music/no_sound.webm 9 "$work/v.webm"
printf 'not music at all\n' > "$work/t.txt"; seed fuzz_music/words.txt 11 "$work/t.txt"

# Clip files: selector = extension (0 .mp4, 1 .webm, 2 .mkv, 3 .mov) + 4 x picture size.
pics() { echo -f lavfi -i "testsrc=s=$1:d=0.3:r=10"; }
ff $(pics 32x18) -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$work/c.mp4"
seed fuzz_clip_file/h264.mp4 0 "$work/c.mp4"
ff $(pics 32x18) "${tone[@]}" -shortest -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 8k "$work/cs.mp4"
seed fuzz_clip_file/h264_sound.mp4 4 "$work/cs.mp4"
ff $(pics 32x18) -c:v libvpx-vp9 -b:v 20k "$work/c.webm"; seed fuzz_clip_file/vp9.webm 1 "$work/c.webm"
ff $(pics 32x18) -c:v libvpx -b:v 20k "$work/c.mkv";      seed fuzz_clip_file/vp8.mkv 2 "$work/c.mkv"
ff $(pics 32x18) -c:v mpeg4 -q:v 20 "$work/c.mov";        seed fuzz_clip_file/mpeg4.mov 3 "$work/c.mov"
ff $(pics 18x32) -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$work/u.mp4"
seed fuzz_clip_file/upright.mp4 8 "$work/u.mp4"
ff -f lavfi -i "testsrc=s=32x18:d=0.3:r=10" -vf "format=yuva420p" -c:v libvpx -auto-alt-ref 0 -b:v 20k "$work/a.webm"
seed fuzz_clip_file/alpha.webm 5 "$work/a.webm"

# Clip folders: entry count, then per entry name, extension, kind (and its bytes); see the target.
# name 0 (the first clip) .mp4 good; name 0 .mkv good (a second choice); name 3 (no clip) .mp4 good
printf '\x02\x00\x00\x00\x00\x02\x00\x03\x00\x00' > fuzz_clip_folder/two_choices.bin
# name 1 .mp4 empty; name 1 .webm cut off at half; name 0 .mov folder; name 2 .mkv pipe
printf '\x03\x01\x00\x01\x01\x01\x02\x80\x00\x03\x04\x02\x02\x05' > fuzz_clip_folder/bad_entries.bin
# name 0 .mp4 good; name 1 .mp4 link to it; name 2 .mp4 link to itself; name 4 (S0001) .mp4 good
printf '\x03\x00\x00\x00\x01\x00\x06\x02\x00\x07\x04\x00\x00' > fuzz_clip_folder/links.bin
# name 0 .mp4 of 8 input bytes; "s0010.mkv" with no extension added, good; ".." .webm good
printf '\x02\x00\x00\x03\x02hello!!!\x05\x09s0010.mkv\x06\x00\x05\x02..\x01\x00' > fuzz_clip_folder/odd_names.bin
ls -l fuzz_music fuzz_clip_file fuzz_clip_folder | awk '{print $5, $9}'
