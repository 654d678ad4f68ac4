#!/usr/bin/env bash
# Renders the title, the editor and each of its windows in English and Japanese into
# docs/screens/*.png, headless through the real app. Usage: tools/screens.sh [path/to/vantorel]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
bin="${1:-$root/build/app/vantorel}"
out="$root/docs/screens"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for lang in en ja; do
  for script in "$here"/screens/*.txt; do
    name="$(basename "$script" .txt)"
    # Each script writes to @OUT@-<shot>.png; the language goes into the file name.
    sed "s|@OUT@|$out/${name}|g; s|\\.png|-$lang.png|g" "$script" > "$work/$name.txt"
    "$bin" --headless --lang "$lang" --data-dir "$work/data-$name-$lang" --script "$work/$name.txt"
  done
done
ls "$out"
