#!/usr/bin/env bash
# Builds the Debian package (`make package`) and checks it as a user would get it: its files and
# declared dependencies, its desktop entry and metainfo, and its programs run from the unpacked
# tree (dpkg -x) in another working folder, with VANTOREL_ASSETS unset and the source tree
# hidden behind an empty mount where the system allows it, so that only the packaged assets can
# be used.
#
#   tools/check_package.sh            (PACKAGE_BUILD=build-package by default)
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$PWD
BUILD=${PACKAGE_BUILD:-build-package}
APP_ID=io.github.vantorel.Vantorel
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset VANTOREL_ASSETS

started=$(date +%s)
make package PACKAGE_BUILD="$BUILD"
built=$(date +%s)

shopt -s nullglob
debs=("$BUILD"/vantorel_*.deb)
[ ${#debs[@]} = 1 ] || { echo "check_package: expected one package in $BUILD, found ${#debs[@]}"; exit 1; }
DEB=$(realpath "${debs[0]}")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-package.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
ROOT=$WORK/root
dpkg -x "$DEB" "$ROOT"
failures=0
fail() { echo "check_package: FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "check_package: ok: $*"; }

# --- the files a desktop expects
expected=(usr/bin/vantorel usr/bin/vantorel-clips
  usr/share/vantorel/catalogue/catalogue.tsv usr/share/vantorel/scenes/Title.json
  usr/share/applications/$APP_ID.desktop usr/share/metainfo/$APP_ID.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$APP_ID.svg
  usr/share/man/man1/vantorel.1.gz usr/share/man/man1/vantorel-clips.1.gz
  usr/share/doc/vantorel/examples/tour.txt usr/share/doc/vantorel/examples/speech.txt)
for size in 16 32 48 64 128 256 512; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"); done
missing=0
for f in "${expected[@]}"; do [ -s "$ROOT/$f" ] || { fail "the package has no $f"; missing=1; }; done
[ $missing = 1 ] || pass "${#expected[@]} files in place"
if cmp -s <(cd "$SRC/assets" && find . -type f | sort) <(cd "$ROOT/usr/share/vantorel" && find . -type f | sort); then
  pass "every asset packaged"
else
  fail "the packaged assets differ from assets/"
fi
for program in vantorel vantorel-clips; do
  if grep -qaF "$SRC/assets" "$ROOT/usr/bin/$program"; then fail "$program still names the source folder $SRC/assets"; fi
done

# --- dependencies: the package of every shared library the programs name (NEEDED) is declared
depends=$(dpkg-deb -f "$DEB" Depends)
declared=$(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/ //g' | sort -u)
needed=$(for program in vantorel vantorel-clips; do
  bin=$ROOT/usr/bin/$program
  for lib in $(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$bin" | awk -v l="$lib" '$1 == l {print $3}')
    real=$(realpath "${path:-/nonexistent/$lib}")
    # dpkg knows some libraries by their path before /usr was merged (/lib/...).
    { dpkg -S "$path" || dpkg -S "$real" || dpkg -S "${real#/usr}"; } 2> /dev/null | head -1 | cut -d: -f1 | grep . ||
      echo "(no package has $lib)"
  done
done | sort -u)
undeclared=$(comm -23 <(echo "$needed") <(echo "$declared"))
if [ -n "$undeclared" ]; then fail "the programs need packages that Depends lacks: $(echo $undeclared)"; else pass "Depends: $depends"; fi
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libavcodec59 libavformat59 libavutil57 libswscale6 \
  libswresample4 libcairo2 libsqlite3-0 libfontconfig1 fonts-noto-cjk; do
  echo "$declared" | grep -qx "$p" || fail "Depends lacks $p"
done
# Each dependency is met on this machine (the one the package was built on), versions included.
unmet=$(echo "$depends" | tr ',' '\n' | while read -r dep; do
  name=${dep%% *}; op=$(sed -n 's/.*(\([<>=]*\) *\(.*\))/\1/p' <<< "$dep"); want=$(sed -n 's/.*([<>=]* *\(.*\))/\1/p' <<< "$dep")
  have=$(dpkg-query -W -f='${Version}' "$name" 2> /dev/null || true)
  if [ -z "$have" ]; then echo "$name (not installed)"
  elif [ -n "$op" ] && ! dpkg --compare-versions "$have" "$op" "$want"; then echo "$name ($have, needs $op $want)"; fi
done)
if [ -n "$unmet" ]; then fail "dependencies not met here: $unmet"; else pass "every dependency met here"; fi

# --- desktop entry and AppStream metadata
if desktop-file-validate "$ROOT/usr/share/applications/$APP_ID.desktop"; then pass "desktop entry valid"; else fail "desktop-file-validate"; fi
if appstreamcli validate --no-net "$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml"; then pass "metainfo valid"; else fail "appstreamcli validate"; fi
# The whole tree: the metainfo together with the desktop entry it launches.
if appstreamcli validate-tree --no-net "$ROOT" > "$WORK/tree.log" 2>&1; then pass "installed tree valid for AppStream"; else fail "appstreamcli validate-tree: $(cat "$WORK/tree.log")"; fi
version=$(dpkg-deb -f "$DEB" Version)
grep -q "<release version=\"$version\"" "$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml" ||
  fail "the metainfo's releases do not list version $version"

# --- the programs, run from the unpacked tree. Exported so that the hidden-source run below
# (a new shell in its own mount namespace) can call it.
run_installed() {
  local root=$1 work=$2 src=$3 bad=0
  local bin=$root/usr/bin/vantorel
  cd "$work"
  if [ -e "$src/assets/catalogue/catalogue.tsv" ]; then echo "check_package: (the source tree is still visible at $src)"; else echo "check_package: (the source tree $src is hidden)"; fi

  local v; v=$("$bin" --version) || { echo "check_package: FAIL: vantorel --version"; bad=1; }
  [ "$v" = "vantorel $VERSION" ] && echo "check_package: ok: --version says $v" || { echo "check_package: FAIL: --version said \"$v\", expected \"vantorel $VERSION\""; bad=1; }

  printf '%s\n' "# Start, pick two actions, write the state." "wait 1" "click StartBut" "frames 3" \
    "expect-scene SelectMovie" "add 1 R" "add 6 L" "dump $work/state.json" > "$work/script.txt"
  if "$bin" --headless --script "$work/script.txt" --data-dir "$work/data" &&
    grep -q '"scene": "SelectMovie"' "$work/state.json" && grep -qE '"movnum": [1-9]' "$work/state.json"; then
    echo "check_package: ok: the headless script reached the editor with frames on the timeline"
  else
    echo "check_package: FAIL: the headless script"; bad=1
  fi

  if "$bin" render --demo --out "$work/demo.mp4" --resolution 320x180 --data-dir "$work/data" 2> "$work/render.log" &&
    [ -s "$work/demo.mp4" ]; then
    echo "check_package: ok: render wrote $(stat -c %s "$work/demo.mp4") bytes: $(tail -1 "$work/render.log")"
    if command -v ffprobe > /dev/null; then
      local streams; streams=$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$work/demo.mp4" | sort | tr '\n' ' ')
      [ "$streams" = "aac h264 " ] && echo "check_package: ok: the movie holds $streams" || { echo "check_package: FAIL: the movie holds \"$streams\", expected aac and h264"; bad=1; }
    fi
  else
    echo "check_package: FAIL: vantorel render: $(tail -3 "$work/render.log")"; bad=1
  fi

  if "$root/usr/bin/vantorel-clips" export "$work/clips" --rows 0 --size 64x36 > /dev/null 2>&1 && ls "$work"/clips/*.mp4 > /dev/null 2>&1; then
    echo "check_package: ok: vantorel-clips exported a clip"
  else
    echo "check_package: FAIL: vantorel-clips export"; bad=1
  fi

  # Where the assets come from: with the packaged folder moved away nothing else is found, and
  # the message names the place looked at.
  mv "$root/usr/share/vantorel" "$root/usr/share/vantorel.away"
  local msg; msg=$("$bin" --dump-catalogue 2>&1 > /dev/null) && { echo "check_package: FAIL: assets found without the packaged ones"; bad=1; }
  mv "$root/usr/share/vantorel.away" "$root/usr/share/vantorel"
  case $msg in
    *"looked in $root/usr/share/vantorel"*) echo "check_package: ok: without the packaged assets: $msg" ;;
    *) echo "check_package: FAIL: without the packaged assets it said \"$msg\""; bad=1 ;;
  esac
  return $bad
}
export -f run_installed
export VERSION=$version

echo "check_package: running the unpacked programs from $WORK"
if unshare -m --propagation private true 2> /dev/null; then
  unshare -m --propagation private bash -c 'mount -t tmpfs -o ro tmpfs "$3" && run_installed "$@"' _ "$ROOT" "$WORK" "$SRC" ||
    failures=$((failures + 1))
else
  echo "check_package: (no mount namespace here: the source tree stays visible; the moved-assets check still applies)"
  run_installed "$ROOT" "$WORK" "$SRC" || failures=$((failures + 1))
fi

# --- the manual pages list every flag the programs accept
flags() { grep -oE -- '--[a-z][a-z-]+' | sort -u; }
check_manual() {  # check_manual PAGE HELP-COMMANDS...
  local page=$1 text all missing; shift
  text=$(zcat "$ROOT/usr/share/man/man1/$page.gz" | sed 's/\\-/-/g')
  all=$(for c in "$@"; do $c 2>&1; done | flags)
  missing=$(for f in $all; do grep -qF -- "$f" <<< "$text" || echo "$f"; done)
  if [ -n "$missing" ]; then fail "$page does not mention $(echo $missing)"; else pass "$page mentions all $(echo "$all" | wc -l) flags of the help texts"; fi
}
V=$ROOT/usr/bin/vantorel C=$ROOT/usr/bin/vantorel-clips
check_manual vantorel.1 "$V --help" "$V render --help"
check_manual vantorel-clips.1 "$C --help" "$C export --help" "$C sheet --help"

finished=$(date +%s)
echo "check_package: $(basename "$DEB"): package built in $((built - started)) s, checked in $((finished - built)) s"
if [ $failures -gt 0 ]; then
  echo "check_package: $failures check(s) failed"
  exit 1
fi
echo "check_package: all checks passed"
