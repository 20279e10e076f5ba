# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test build deps sanitize bench fuzz clean check-levels

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

play: build
	build/app/tumbleroad

test: build
	ctest --preset default -j $(JOBS)

sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Every level of the table played by the bot, in parallel runs; writes docs/levels.md.
check-levels: build
	build/app/tumbleroad-run --check-levels --jobs $(JOBS) --report docs/levels.md

bench: build
	build/bench/tumbleroad-bench

# The loaders' fuzz targets (clang's libFuzzer); fuzz/README.md says how to run them.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build build-sanitize build-fuzz
