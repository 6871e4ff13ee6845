# The project's front door:
#   make run    builds the module and the command-line host and runs the example tour
#   make test   builds and runs the whole suite, plainly and under ASan + UBSan
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

export ASAN_OPTIONS = halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS = halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: run test deps build build-sanitize test-plain test-sanitize

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVARDEX_SANITIZE=ON >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

run: build
	cd examples && ../$(BUILD)/xophost tour.txt

test-plain: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-sanitize: build-sanitize
	ctest --test-dir $(SANITIZE_BUILD) -j $(JOBS) --output-on-failure

test: test-plain test-sanitize
