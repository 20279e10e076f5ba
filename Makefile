# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test build deps sanitize bench fuzz soak clean check-levels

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

# Thirty minutes of game time on each endless map: the road stays at three pieces and
# memory stays flat.
soak: build
	scripts/soak-endless

# The loaders' fuzz targets (clang's libFuzzer); fuzz/README.md says how to run them.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build build-sanitize build-fuzz
