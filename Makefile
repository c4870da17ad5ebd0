# The two commands: `make run` plays a short headless demo, `make test` runs every test
# (release build, then the sanitizer build). Both install missing Debian packages first.
# The build tool that CMake runs is a make too: keep its directory chatter out of the output.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
# A compiler of the sanitizer build takes up to about 1.5 GB: no more of them than the memory
# free at the start holds, so a build on a small or busy machine is not cut short by the kernel.
SANITIZE_JOBS ?= $(shell awk -v jobs=$(JOBS) '/^MemAvailable:/ { n = int($$2 / 1500000); if (n < 1) n = 1; print (n < jobs ? n : jobs) }' /proc/meminfo 2>/dev/null || echo $(JOBS))
BIN := build/release/src/app/herofield

.PHONY: run test test-release test-sanitize build deps bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# The demo plays a fixed account on a data directory of its own: the first run makes the account,
# later runs come back to it.
DEMO_DATA := build/demo-data

run: build
	@$(BIN) --data-dir $(DEMO_DATA) run --account demo --nickname Demo --seconds 120

test: test-release test-sanitize

test-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@ctest --preset release -j $(JOBS)

test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(SANITIZE_JOBS)
	@ctest --preset sanitize -j $(JOBS)

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done
	@echo "== bench/startup_time.sh"; bash bench/startup_time.sh

clean:
	@rm -rf build
