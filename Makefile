# Lexmora: two commands for a fresh Debian machine.
#   make run   installs what is missing, builds and starts the game
#   make test  the same set-up, then every test
MAKEFLAGS += --no-print-directory
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
ARGS   ?=

.PHONY: run test build game deps configure bench clean format moreapps-server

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

# A sample cross-promotion server on 127.0.0.1 (see scripts/moreapps-server).
moreapps-server: game
	@python3 scripts/moreapps-server --media $(BUILD)/media $(ARGS)

format:
	@find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
