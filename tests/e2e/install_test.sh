#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: everything lands where a desktop looks for it, and
# the installed program runs from another working folder on the installed assets alone.
#
#   tests/e2e/install_test.sh BUILD_DIR VERSION     (CTest runs it)
set -euo pipefail
BUILD=$1
VERSION=$2
APP_ID=io.github.vantorel.Vantorel
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
unset VANTOREL_ASSETS
PREFIX=$WORK/prefix
passed=0 failed=0
check() {  # check WHAT COMMAND...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

# Every install rule is in the default component; naming it keeps the build folder's
# install_manifest.txt (the one `make uninstall` reads) as `make install` left it.
cmake --install "$BUILD" --prefix "$PREFIX" --component Unspecified > "$WORK/install.log"

for f in bin/vantorel bin/vantorel-clips share/vantorel/catalogue/catalogue.tsv share/vantorel/scenes/Title.json \
  share/applications/$APP_ID.desktop share/metainfo/$APP_ID.metainfo.xml \
  share/icons/hicolor/16x16/apps/$APP_ID.png share/icons/hicolor/512x512/apps/$APP_ID.png \
  share/icons/hicolor/scalable/apps/$APP_ID.svg share/man/man1/vantorel.1.gz \
  share/doc/vantorel/examples/tour.txt share/doc/vantorel/examples/speech.txt; do
  check "installed $f" test -s "$PREFIX/$f"
done
check "the installed assets are files, not a link into the source tree" test ! -L "$PREFIX/share/vantorel"

mkdir "$WORK/elsewhere" && cd "$WORK/elsewhere"
check "--version says vantorel $VERSION" test "$("$PREFIX/bin/vantorel" --version)" = "vantorel $VERSION"
printf '%s\n' "wait 1" "click StartBut" "frames 3" "expect-scene SelectMovie" "dump $WORK/state.json" > "$WORK/script.txt"
check "a headless script runs on the installed assets" \
  "$PREFIX/bin/vantorel" --headless --script "$WORK/script.txt" --data-dir "$WORK/data"
check "the script's dump shows the editor" grep -q '"scene": "SelectMovie"' "$WORK/state.json"
check "the installed tour runs" \
  "$PREFIX/bin/vantorel" --headless --script "$PREFIX/share/doc/vantorel/examples/tour.txt" --data-dir "$WORK/data"
check "the tour wrote its screenshots here" test -s tour-editor.png -a -s tour-movie.png

# With the installed assets moved away nothing else is found, and the message says where it looked.
mv "$PREFIX/share/vantorel" "$PREFIX/share/vantorel.away"
message=$("$PREFIX/bin/vantorel" --dump-catalogue 2>&1 > /dev/null || true)
check "without its assets the program names $PREFIX/share/vantorel (it said: $message)" \
  grep -qF "looked in $PREFIX/share/vantorel" <<< "$message"
mv "$PREFIX/share/vantorel.away" "$PREFIX/share/vantorel"
check "VANTOREL_ASSETS points it elsewhere" \
  env VANTOREL_ASSETS="$PREFIX/share/vantorel" "$PREFIX/bin/vantorel-clips" sheet "$WORK/sheet.png" --rows 0-1

echo "install: $passed passed, $failed failed"
[ "$failed" = 0 ]
