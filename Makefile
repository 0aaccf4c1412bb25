# A thin front for CMake. `make` builds the release tree; `make test` runs the suite.
PRESET ?= release
WERROR := $(if $(CI),-DW97_WERROR=ON,)
DOC ?= examples/tour.doc

.PHONY: all build dump test test-asan test-m32 format format-check deps clean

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

test-m32:
	@tools/ensure-packages m32
	@$(MAKE) --no-print-directory test PRESET=m32

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@tools/ensure-packages format
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
