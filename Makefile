# A thin front for CMake. `make` builds the release tree; `make test` runs the suite.
PRESET ?= release
WERROR := $(if $(CI),-DW97_WERROR=ON,)
DOC ?= examples/tour.doc
# The packed benchmark documents; they are unpacked into build/bench-docs/.
BENCH_DOCS ?= ../shared/bench
# Each figure is the median of a few runs, so that one disturbed run does not decide it. The runs
# of all benchmarks are interleaved, so that a slow spell of the machine falls on the 1x and the 8x
# documents alike rather than on one of them, whose ratio it would then decide.
BENCH_FLAGS ?= --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true
# Seconds each fuzz target runs, and the real documents that seed them when they are there.
FUZZ_SECONDS ?= 60
FUZZ_DOCS ?= ../shared/corpus

.PHONY: all build dump test test-asan test-tsan test-m32 install example bench fuzz format format-check tidy deps clean

all: build

deps:
	@tools/ensure-packages build

build: deps
	@cmake --preset $(PRESET) $(WERROR) >/dev/null
	@cmake --build --preset $(PRESET)

dump: build
	build/$(PRESET)/bin/w97dump $(DOC)

test: build
	@ctest --preset $(PRESET)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# Only the threads test: the rest of the suite runs one instance at a time.
test-tsan:
	@$(MAKE) --no-print-directory build PRESET=tsan
	@TSAN_OPTIONS=halt_on_error=1 build/tsan/bin/w97tests --gtest_filter='Threads.*'

test-m32:
	@tools/ensure-packages m32
	@$(MAKE) --no-print-directory test PRESET=m32

# The module, the host-facing headers and the dump tool, installed from the release tree; a few
# lines say what went where.
PREFIX ?= build/install
install: build
	@cmake --install build/$(PRESET) --prefix $(PREFIX) >/dev/null
	@tools/install-summary $(PREFIX) build/$(PRESET)/install_manifest.txt

# The example hosts, C++ and C, built against the installation that PREFIX names and run on the
# sample. The package is looked up again at every configure (-U), so that an earlier PREFIX cached
# in the example's tree does not win.
example: install
	@cmake -S examples -B build/example -G Ninja -U w97filter_DIR -DCMAKE_PREFIX_PATH=$(abspath $(PREFIX)) >/dev/null
	@cmake --build build/example
	build/example/print_text $(PREFIX)/lib/libw97filter.so $(DOC)
	build/example/print_text_c $(PREFIX)/lib/libw97filter.so $(DOC)

# Benchmark figures, not timed tests: the filter from memory against the floor, and whole runs of
# the dump tool against an empty program. Release, in a tree of its own.
bench:
	@tools/ensure-packages bench
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DW97_BUILD_TESTS=OFF -DW97_BUILD_BENCH=ON >/dev/null
	@cmake --build build/bench --target filter_bench w97dump empty_program
	@bench/run-bench build/bench $(BENCH_DOCS) $(BENCH_FLAGS)

# The fuzz targets, built with clang under the sanitizers in a tree of their own, seeded and run.
fuzz:
	@tools/ensure-packages fuzz
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW97_BUILD_TESTS=OFF \
	  -DW97_FUZZ=ON $(WERROR) >/dev/null
	@cmake --build build/fuzz --target filter_fuzzer cfb_fuzzer make_seeds
	@fuzz/run-fuzz build/fuzz $(FUZZ_SECONDS) $(FUZZ_DOCS)

format:
	@git ls-files '*.cpp' '*.c' '*.h' | xargs clang-format -i

format-check:
	@tools/ensure-packages format
	@git ls-files '*.cpp' '*.c' '*.h' | xargs clang-format --dry-run --Werror

# clang-tidy over every source in the release tree's compile database. The suite's GCC-only
# warning options mean nothing to clang and are ignored.
TIDY_SOURCES := '$(CURDIR)/(filters|platform|tools|tests|examples)/'
tidy: build
	@tools/ensure-packages tidy
	@run-clang-tidy -p build/$(PRESET) -quiet -extra-arg=-Wno-unknown-warning-option $(TIDY_SOURCES) \
	  >build/$(PRESET)/tidy.log 2>&1 || { grep -A4 -E '(warning|error):' build/$(PRESET)/tidy.log; exit 1; }

clean:
	rm -rf build
