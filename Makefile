# The two commands: `make run` runs the game headless for a few seconds, `make test` runs every test
# (release build, then the sanitizer build). Both install missing Debian packages first.
# The build tool that CMake runs is a make too: keep its directory chatter out of the output.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
BIN := build/release/src/app/herofield

.PHONY: run test test-release test-sanitize build deps bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@$(BIN) run --seconds 3

test: test-release test-sanitize

test-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@ctest --preset release -j $(JOBS)

test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	@rm -rf build
