# The two commands of the README, and the pieces they are made of.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# The tests that open a real window (the GL driver leaks at exit; see test-sanitize).
WINDOW_TESTS = ^(RenderWindowTest\..*|RenderTextTest\..*|RenderModelTest\..*|RenderLightTest\..*|record\.tester_session_in_a_window|record\.tester_level_in_a_window|package\.deb)$$
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

WEB_BUILD ?= build-web
WEB_PORT ?= 8000

.PHONY: deps configure build play test format-check test-sanitize fuzz bench bench-peers package clean screenshots balance web serve web-if-possible

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKESTRA_WARNINGS_AS_ERRORS=ON \
	  -DKESTRA_WEB_SITE=$(abspath $(WEB_BUILD))/site

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Opens the game in a window; with no display it says so and a bot plays headless.
play: build
	scripts/play $(BUILD)/app/kestra

# With WEB=no the browser build and its tests are left out (CI's second compiler).
WEB ?= yes
test: build $(if $(filter yes,$(WEB)),web-if-possible)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(if $(filter yes,$(WEB)),,-E '^web\.')

# Our own sources (platform, kit, game, app, tools, bench, tests) against the root .clang-format.
format-check: deps
	scripts/check-format

# The browser build when Emscripten is installed; the browser tests say they were skipped when not.
web-if-possible: deps
	@if command -v emcmake >/dev/null; then scripts/build-web $(WEB_BUILD) $(JOBS); \
	else echo "web: emscripten is not installed; the browser build and its tests are skipped"; fi

# The balance report (docs/balance.md): the bot plays every level BALANCE_PLAYS times as a new,
# a human-like and an expert player, and with each store item; a few minutes, not in the tests.
BALANCE_PLAYS ?= 60
balance: build
	scripts/balance-report --plays $(BALANCE_PLAYS) --out docs/balance.md --kestra $(BUILD)/app/kestra

# The whole suite and the e2e scripts under AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build folder of their own; any report fails the run (its own exit status, so that a script
# expected to exit 1 cannot hide one). The GL driver (Mesa, unloaded before the leak check) and
# the desktop's D-Bus library leak at exit, so the tests that open a real window (the window
# tests, the tester session recorded under Xvfb, and the installed package's windowed runs) run
# with every check but the leak check.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKESTRA_WARNINGS_AS_ERRORS=ON -DKESTRA_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=exitcode=86:detect_leaks=1 \
	  UBSAN_OPTIONS=exitcode=86:print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -E '$(WINDOW_TESTS)'
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=exitcode=86:detect_leaks=0 \
	  UBSAN_OPTIONS=exitcode=86:print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -R '$(WINDOW_TESTS)'

# Each libFuzzer harness for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600).
fuzz: deps
	scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	scripts/run-bench $(BUILD) bench/RESULTS.md
	@if [ -f $(WEB_BUILD)/site/kestra.wasm ]; then /usr/bin/python3 tests/web/bench_web.py $(WEB_BUILD)/site; \
	else echo "web bench: no browser build ($(WEB_BUILD)/site); make web builds it"; fi

# The same workloads in Godot 3 (installed by the script when missing), run interleaved with ours.
bench-peers: build
	scripts/run-peers $(BUILD) 5 bench/PEERS.md

# One frame of each of the twenty levels on a contact sheet, docs/screenshots/levels.png (in a
# window; under xvfb-run when there is no display).
screenshots: build
	scripts/screenshots $(BUILD)

# The Debian package, $(BUILD)/kestra-rail-shooter_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package

# The browser build: $(WEB_BUILD)/site/ (index.html, kestra.js, kestra.wasm, kestra.data). Bullet and
# libmd come from Debian's source packages, built once into $(WEB_BUILD)/deps.
web: deps
	scripts/build-web $(WEB_BUILD) $(JOBS)

# Serves the site on this machine only.
serve: web
	@echo "serve: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
