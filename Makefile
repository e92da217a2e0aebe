BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup configure build test shuffle sanitize run bench clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every test binary once more, its tests in a random order (the seed is in
# the output of a failing binary: --gtest_random_seed=N replays it).
shuffle: build
	@cd $(BUILD) && GTEST_SHUFFLE=1 ctest --output-on-failure -j $(JOBS)

# The window-free test binaries under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of their own.
sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DSANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target window_free_tests
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -L window_free

run: build
	@bash scripts/run.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	@rm -rf $(BUILD) $(SANITIZE_BUILD)
