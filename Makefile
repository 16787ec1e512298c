# Two entry points on a fresh Debian 12 machine: `make run` plays the bundled demo headless,
# `make test` builds the release and sanitizer builds and runs the whole suite in both;
# `make fuzz` runs the fuzz targets (not part of `make test`).
JOBS ?= $(shell nproc)
WAYMARK = build/release/apps/waymark/waymark
HEADLESS = build/release/apps/waymark/waymark-headless
# cmake --build runs make again below this one: keep its directory lines out of the output.
MAKEFLAGS += --no-print-directory

.PHONY: deps configure build build-asan run play test test-release test-asan bench fuzz format clean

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
