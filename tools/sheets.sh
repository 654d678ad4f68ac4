#!/usr/bin/env bash
# Draws the contact sheets of all 661 built-in clips, 120 rows to a page, into
# docs/contact-sheet-<page>.png. Usage: tools/sheets.sh [path/to/vantorel-clips]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
bin="${1:-$root/build/tools/vantorel-clips}"
rows=661 per_page=120
page=1
for ((first = 0; first < rows; first += per_page)); do
  last=$((first + per_page - 1))
  ((last >= rows)) && last=$((rows - 1))
  "$bin" sheet "$root/docs/contact-sheet-$page.png" --rows "$first-$last"
  page=$((page + 1))
done
