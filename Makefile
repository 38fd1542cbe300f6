# Lexmora: two commands for a fresh Debian machine.
#   make run   installs what is missing, builds and starts the game
#   make test  the same set-up, then every test
#   make fuzz  the fuzz targets, each for FUZZ_SECONDS seconds
MAKEFLAGS += --no-print-directory
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
ARGS   ?=
FUZZ_SECONDS ?= 60

.PHONY: run test build game deps configure bench fuzz clean format

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target lexmora

run: game
	@bash scripts/run-game $(BUILD)/lexmora $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target lexmora_bench
	@$(BUILD)/bench/lexmora_bench $(ARGS)

# The fuzz targets, built with clang in build/fuzz, each run for FUZZ_SECONDS seconds (60 by default).
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz

format:
	@find src tests bench tools fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
