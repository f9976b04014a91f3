# Two entry points: `make run` plays the game, `make test` builds and runs the suite.
JOBS ?= $(shell nproc)

.PHONY: deps run release debug test asan bench clean

deps:
	@tools/deps.sh

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

# Builds only the game (no tests, no benchmarks) and starts it.
run: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target dabbly
	./build/release/dabbly $(ARGS)

test: debug
	ctest --preset debug -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: release
	@for b in build/release/bench/bench_*; do $$b; done

clean:
	rm -rf build
