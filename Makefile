# The README's two commands: `make run` and `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages, by what needs them: each command installs only its own.
RUN_PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev \
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev libavfilter-dev zlib1g-dev libcairo2-dev \
  libsqlite3-dev libfontconfig-dev libx11-dev nlohmann-json3-dev fonts-noto-cjk
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev
BENCH_PACKAGES := $(RUN_PACKAGES) libbenchmark-dev
FUZZ_PACKAGES := $(RUN_PACKAGES) clang libclang-rt-14-dev
PACKAGE_PACKAGES := $(RUN_PACKAGES) dpkg-dev appstream desktop-file-utils ffmpeg
# The window tests: a virtual X server, X input, and an input method for typing Japanese.
WINDOW_PACKAGES := $(TEST_PACKAGES) python3 xvfb xdotool ibus ibus-anthy dbus-x11
PACKAGES ?= $(TEST_PACKAGES)

.PHONY: deps configure build run test test-window bench bench-build screens sheets clean fuzz-smoke soak mutate install uninstall package

# Installs the Debian packages of PACKAGES that are missing (as root), or says which command to run.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Vantorel needs these Debian packages. Install them with:"; \
	    echo "  sudo apt-get install -y $$missing"; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) > $(BUILD).configure.log 2>&1 || { cat $(BUILD).configure.log; exit 1; }

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: PACKAGES = $(RUN_PACKAGES)
run: CMAKE_FLAGS += -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "There is no display here, so Vantorel cannot open its window."; \
	  echo "Run it on a virtual display:"; \
	  echo "  xvfb-run -a -s '-screen 0 1280x720x24' $(BUILD)/app/vantorel"; \
	  echo "or headless with an automation script (see README; this one writes tour-*.png here):"; \
	  echo "  $(BUILD)/app/vantorel --headless --script docs/examples/tour.txt"; \
	  exit 1; \
	fi
	$(BUILD)/app/vantorel

test: PACKAGES = $(TEST_PACKAGES)
test: CMAKE_FLAGS += -DVANTOREL_BENCH=OFF
test: build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j$(JOBS)

# Only the window tests (tests/window): the real window on a virtual X server, driven by X events
# from xdotool. `make test` runs them too when Xvfb and xdotool are there and skips them
# otherwise; here they must run.
test-window: PACKAGES = $(WINDOW_PACKAGES)
test-window: CMAKE_FLAGS += -DVANTOREL_BENCH=OFF
test-window: build
	cd $(BUILD) && VANTOREL_WINDOW_TESTS=required ctest -L window --output-on-failure

# Installs into PREFIX (bin/, share/vantorel, the desktop entry, icons, metainfo, man pages);
# the list of installed files stays in $(BUILD)/install_manifest.txt for `make uninstall`.
PREFIX ?= /usr/local
install: PACKAGES = $(RUN_PACKAGES)
install: CMAKE_FLAGS += -DVANTOREL_BENCH=OFF
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "Nothing to uninstall: no $(BUILD)/install_manifest.txt (make install writes it)"; exit 1; }
	xargs -d '\n' rm -f < $(BUILD)/install_manifest.txt
	@# The folders that only our files filled.
	@sed -n 's|\(/share/vantorel\)/.*|\1|p' $(BUILD)/install_manifest.txt | sort -u | \
	  while read -r d; do [ -d "$$d" ] && find "$$d" -depth -type d -empty -delete; done; true

# The Debian package, from a release build: $(PACKAGE_BUILD)/vantorel_<version>_<arch>.deb.
PACKAGE_BUILD ?= build-package
package: PACKAGES = $(PACKAGE_PACKAGES)
package: deps
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF \
	  > $(PACKAGE_BUILD).configure.log 2>&1 || { cat $(PACKAGE_BUILD).configure.log; exit 1; }
	cmake --build $(PACKAGE_BUILD) -j$(JOBS) --target package

bench:
	$(MAKE) build BUILD=build-release BUILD_TYPE=Release PACKAGES="$(BENCH_PACKAGES)" CMAKE_FLAGS="-DVANTOREL_BENCH=ON"
	python3 bench/run.py build-release

# Builds the benchmark program only (CI keeps it compiling without running it).
bench-build: PACKAGES = $(BENCH_PACKAGES)
bench-build: CMAKE_FLAGS += -DVANTOREL_BENCH=ON
bench-build: configure
	cmake --build $(BUILD) -j$(JOBS) --target vantorel_bench

screens: build
	tools/screens.sh $(BUILD)/app/vantorel

sheets: build
	tools/sheets.sh $(BUILD)/tools/vantorel-clips

# Fuzz smoke: builds only the libFuzzer targets (clang, ASan + UBSan) and runs each a few seconds
# on its seed corpus; fails on any crash, leak, hang or failed check.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
# Targets run side by side; each is one process on one core.
FUZZ_AT_ONCE ?= 2
fuzz-smoke: PACKAGES = $(FUZZ_PACKAGES)
fuzz-smoke: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_FUZZ=ON \
	  -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF > $(FUZZ_BUILD).configure.log 2>&1 || { cat $(FUZZ_BUILD).configure.log; exit 1; }
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	tests/fuzz/run_smoke.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_AT_ONCE)

# Soaks (long; not part of `make test`): editor/player round trips, saves, edits, an export and a
# render killed at random moments (each kill followed by a flipped bit in the store's log),
# stores damaged before start-up.
SOAK_BUILD ?= build-soak
SOAK_TRIPS ?= 1000
SOAK_KILLS ?= 500
SOAK_DAMAGES ?= 200
SOAK_KILL_SHARDS ?= 5
soak: PACKAGES = $(TEST_PACKAGES)
soak: deps
	@cmake -S . -B $(SOAK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_SOAK=ON -DVANTOREL_BENCH=OFF \
	  > $(SOAK_BUILD).configure.log 2>&1 || { cat $(SOAK_BUILD).configure.log; exit 1; }
	cmake --build $(SOAK_BUILD) -j$(JOBS) --target vantorel vantorel_soak
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(SOAK_BUILD)/tests/soak/vantorel_soak --trips $(SOAK_TRIPS)
	@# The kill soak mostly waits for its random moments, so it runs in a few shards at once.
	@pids=""; for i in $$(seq 1 $(SOAK_KILL_SHARDS)); do \
	  tools/soak_saves.sh $$(( $(SOAK_KILLS) / $(SOAK_KILL_SHARDS) )) $(SOAK_BUILD)/app/vantorel & pids="$$pids $$!"; \
	done; fail=0; for p in $$pids; do wait $$p || fail=1; done; exit $$fail
	tools/soak/damaged_store.sh $(SOAK_DAMAGES) $(SOAK_BUILD)/app/vantorel

# Mutation run (long; not part of `make test`): each fault of tools/mutate/faults.py on a clean
# copy of the last commit in build-mutate/, built and run against the tests that should catch it.
mutate: PACKAGES = $(WINDOW_PACKAGES)
mutate: deps
	python3 tools/mutate/mutate.py --jobs $(JOBS)

clean:
	rm -rf build build-*
