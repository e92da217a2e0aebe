BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
# The flags of CI: a developer's build shares its compiler cache with a
# clone built the same way. Every folder of make builds in batches with line
# tables only (cmake/BuildFlags.cmake); the program and the tests share
# build/, so make run after make test only starts the program.
CMAKE_FLAGS ?= -DWARNINGS_AS_ERRORS=ON
# One set of flags whatever the number of jobs, so that make run after make
# test (or a build with another JOBS) finds every object already built, and
# the compiler cache serves every clone built the same way. Precompiled
# headers would save a fifth of the CPU at two jobs, but cost a third more at
# eight (each compiler maps a header of 140 to 220 MB); ccache hits matter more.
# Measured again on the tests' batches, now compiled without optimisation
# (cmake/Modules.cmake): GoogleTest and Qt Core from a 160 MB header saved
# nothing on a batch (21.4 CPU s with it, 21.0 without).
PCH ?= OFF
BUILD_FLAGS = -DUNITY_BUILD=ON -DPRECOMPILED_HEADERS=$(PCH) $(CMAKE_FLAGS)
TEST_FLAGS = -DDEBUG_INFO=lines $(BUILD_FLAGS)

.PHONY: setup configure build test bench-smoke x11-walk print-fonts shuffle includes sanitize sanitize-build fuzz run bench clean

setup:
	@bash scripts/setup.sh

# Configured once, and again when the flags above change; the build itself
# configures again when a CMake file changes or a source folder gains a file.
configure: setup $(BUILD)/build.ninja

$(BUILD)/build.ninja: Makefile
	@cmake -S . -B $(BUILD) -G Ninja $(TEST_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The benchmarks' smoke runs are make bench-smoke's.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE bench_smoke

# Every bench binary in its smoke mode (bench/support/Pairs.h): each
# benchmark once at its smallest size, failing when a run errs, a pair
# prints no ratio or its two sides leave different tables.
bench-smoke: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L bench_smoke

# The walk of the menus once under Xvfb and openbox, where xprop reads what
# the window system was told of each window's owner.
x11-walk: build
	@bash scripts/x11_walk.sh $(BUILD)

# The test binaries that read printed pages back, under a fontconfig holding
# only the fonts setup installs, then again with the families a stock desktop
# adds (Liberation 1, URW base35, Noto Mono) unpacked beside them for this
# run only: a page must read the same on every workstation.
print-fonts: build
	@bash scripts/setup.sh fonts $(BUILD)/fonts
	@for fonts in setup extra; do \
	  echo "Printed pages with the fonts: $$fonts"; \
	  (cd $(BUILD) && FONTCONFIG_FILE=$(abspath $(BUILD))/fonts/$$fonts.conf \
	    ctest --output-on-failure -j $(JOBS) -L printed_pages) || exit 1; \
	done

# Every test binary once more, its tests in a random order (the seed is in
# the output of a failing binary: --gtest_random_seed=N replays it).
shuffle: build
	@cd $(BUILD) && GTEST_SHUFFLE=1 ctest --output-on-failure -j $(JOBS) -LE bench_smoke

# Every source of the batches and every header compiled on its own, syntax
# only: a batch can hide an include that one of its sources or headers
# forgot. What passed and has not changed since is not compiled again
# (INCLUDES_CACHE, by default in the build folder).
includes: build
	@python3 scripts/check_includes.py $(BUILD) --jobs $(JOBS) $(if $(INCLUDES_CACHE),--cache $(INCLUDES_CACHE))

# The window-free test binaries under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of their own.
sanitize-build: setup
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DSANITIZE=ON $(TEST_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target window_free_tests

sanitize: sanitize-build
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -L window_free

# The fuzz targets built with clang for libFuzzer, in a build folder of their
# own, then each run for FUZZ_SECONDS on a copy of its seed corpus (the
# seeds themselves run once in make test).
fuzz:
	@bash scripts/setup.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DFUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@for t in sql_translator ini_reader conversions tariff_lines import_text import_dbase zip_restore layout_language; do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t && cp fuzz/corpus/$$t/* $(FUZZ_BUILD)/corpus/$$t/ && \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 $(FUZZ_BUILD)/corpus/$$t || exit 1; \
	done

# The program and what it starts, in the tests' folder and with their flags.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target program
	@bash scripts/run.sh $(BUILD)

# Every benchmark binary, each printing the ratios of its compared pairs,
# then the start of the real program (bench/start.sh).
bench: build
	@echo "Note: Debian's libbenchmark is a debug build; its warning below holds for every run, the ratios compare both sides under it."
	@for b in $$(find $(BUILD)/bench -type f -name 'bench_*' -perm -u+x | sort); do "$$b"; done
	@bash bench/start.sh $(BUILD)

clean:
	@rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
