# Two entry points on a fresh Debian 12 machine: `make run` plays the bundled demo headless,
# `make test` builds the release and sanitizer builds and runs the whole suite in both;
# `make fuzz` runs the fuzz targets (not part of `make test`).
JOBS ?= $(shell nproc)
WAYMARK = build/release/apps/waymark/waymark
HEADLESS = build/release/apps/waymark/waymark-headless
# cmake --build runs make again below this one: keep its directory lines out of the output.
MAKEFLAGS += --no-print-directory

.PHONY: deps configure build build-asan run play test test-release test-asan bench fuzz format clean \
        web web-serve test-web

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake --preset release >/dev/null

build: configure
	cmake --build --preset release -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# The demo run needs the headless command alone; tests and benchmarks come with test and bench.
run: configure
	cmake --build --preset release -j $(JOBS) --target waymark-headless
	$(HEADLESS)

play: configure
	cmake --build --preset release -j $(JOBS) --target waymark
	$(WAYMARK) play demo/game.json

test-release: build
	ctest --preset release -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

test: test-release test-asan

bench: configure
	cmake --build --preset release -j $(JOBS) --target waymark_bench waymark_core_bench
	build/release/bench/waymark_bench

# libFuzzer targets for every reader of outside data and for randomly wired levels, with clang
# and the address and undefined sanitizers, in build/fuzz; a minute each by default (scripts/fuzz.sh says how to change it).
fuzz:
	@bash scripts/install-deps.sh fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/fuzz.sh

format:
	find engine game apps tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

# The web player (Emscripten, WebGL 2) in build/web: index.html, the .wasm and the packed demo.
# Its libraries are built once from Debian's sources into build/web/deps. `make web-serve` serves
# the page on http://127.0.0.1:8080/ (WEB_PORT=N for another port); `make test-web` plays part
# of the demo in headless Chromium, with touches and with keys (not part of `make test`: see the
# README for its timing).
WEB_PORT ?= 8080
web:
	JOBS=$(JOBS) bash scripts/web/build.sh

web-serve: web
	/usr/bin/python3 scripts/web/serve.py --port $(WEB_PORT)

test-web: web
	/usr/bin/python3 tests/web/browser_test.py
