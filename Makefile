# The project's front door:
#   make deps   installs the Debian packages the build needs where they are
#               missing and builds libxml2 (the one release every build links)
#               into $(DEPS_BUILD)/prefix; the other targets run it first
#   make run    builds the module and the command-line host alone and runs the example tour
#   make test   checks the formatting (format-check below), then builds the rest and runs the
#               whole suite, plainly (then once more under valgrind's memcheck, in shards run
#               side by side, with a line of progress while they run) and under ASan + UBSan;
#               CTest replays every fuzz corpus too and checks the include graph
#               (scripts/include_graph.py --check); then the tests of the work that runs
#               on several threads under ThreadSanitizer (test-tsan)
#               Both say how long they took; JOBS=N (default: every core) limits the
#               compilers and tests run at a time.
#   make fuzz   builds the fuzz targets with clang's libFuzzer and runs each one for
#               FUZZ_SECONDS (default 60), growing its corpus in $(FUZZ_BUILD)/corpora
#   make windows-deps
#               installs the Windows cross toolchain (MinGW-w64, wine64) where it is
#               missing, builds libxml2 and GoogleTest for Windows into
#               $(WINDOWS_BUILD)/deps and runs a small program linked against both
#               under wine64 in the Wine prefix $(WINDOWS_BUILD)/wine
#   make test-windows
#               after windows-deps, cross-builds the module, the host and the suite
#               for Windows x64 into $(WINDOWS_BUILD)/build and runs the suite and the
#               example tour under wine64 in the Wine prefix $(WINDOWS_BUILD)/wine
#   make test-xop XOP_TOOLKIT=/path/to/XOPSupport
#               builds the real Vardex64.xop with the XOP Toolkit (kept outside the
#               repository) for Windows x64 into $(WINDOWS_BUILD)/xop and runs the
#               suite on it under wine64 through Igor's binary interface; without a
#               toolkit it says so and succeeds
#   make xop XOP_TOOLKIT=/path/to/XOPSupport
#               after windows-deps, builds the real Vardex64.xop with the XOP Toolkit into
#               $(WINDOWS_BUILD)/xop and gathers it, with INSTALL.txt and the licence
#               notices of what it links, into $(WINDOWS_BUILD)/xop/Vardex64, the folder a
#               user copies into "Igor Extensions (64-bit)"; a missing or wrong toolkit
#               folder is named before anything is built
#   make format-check
#               fails, naming each place, where clang-format would change a C++ file
#               under .clang-format; it changes no file
BUILD ?= build
DEPS_BUILD ?= build-deps
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = namespace_text tokenize number_token node_path call_sequence open_str stream
CLANG_FORMAT ?= clang-format-14
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
LIBXML2_PREFIX = -DVARDEX_LIBXML2_PREFIX=$(abspath $(DEPS_BUILD))/prefix

export ASAN_OPTIONS = halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS = halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: run test deps build build-tour build-sanitize build-tsan test-plain test-sanitize test-tsan \
  fuzz windows-deps \
  test-windows test-xop xop xop-toolkit-check format-check

# What `make run` and `make test` print last: the time since make started.
STARTED := $(shell date +%s)
TOOK = @t=$$(( $$(date +%s) - $(STARTED) )); echo "make $@ took $$((t / 60)) min $$((t % 60)) s"

# libxml2 for this system, built once into $(DEPS_BUILD) from Debian's source
# package (scripts/build-libxml2.sh), position-independent for the module.
deps:
	@bash scripts/install-deps.sh
	@JOBS=$(JOBS) bash scripts/build-libxml2.sh $(DEPS_BUILD) -DCMAKE_POSITION_INDEPENDENT_CODE=ON

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LIBXML2_PREFIX) >/dev/null

build: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The tour needs the command-line host and the module it loads, nothing more.
build-tour: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target xophost

build-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVARDEX_SANITIZE=ON $(LIBXML2_PREFIX) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

run: build-tour
	cd examples && ../$(BUILD)/xophost tour.txt
	$(TOOK)

# The quick tests first, then valgrind's run of the suite, cut into shards
# (SuiteUnderValgrind.ShardNOfM) run side by side, each reported as it ends
# and a line of progress while none does.
test-plain: build
	@echo "test-plain: the suite, $(JOBS) tests at a time"
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure -LE valgrind
	@echo "test-plain: the suite once more under valgrind's memcheck, in shards, $(JOBS) at a time (some minutes)"
	bash scripts/ctest-progress.sh valgrind --test-dir $(BUILD) -j $(JOBS) --output-on-failure -L valgrind

test-sanitize: build-sanitize
	ctest --test-dir $(SANITIZE_BUILD) -j $(JOBS) --output-on-failure

# The tests of the work that runs on several threads, under ThreadSanitizer:
# that build compiles those tests alone (tests/CMakeLists.txt).
build-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVARDEX_TSAN=ON $(LIBXML2_PREFIX) >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target vardex_tests

test-tsan: build-tsan
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir $(TSAN_BUILD) -j $(JOBS) --output-on-failure -R '^[A-Za-z]+(Test)?\.'

test: format-check test-plain test-sanitize test-tsan
	$(TOOK)

format-check:
	@command -v $(CLANG_FORMAT) >/dev/null || bash scripts/install-deps.sh clang-format-14
	@git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) --style=file --dry-run --Werror

# libFuzzer needs clang (on Debian 12: clang-14 and libclang-rt-14-dev; other
# versions through FUZZ_CC and FUZZ_CXX). Each target starts from its committed
# corpus; new inputs are kept in $(FUZZ_BUILD)/corpora, crashes in
# $(FUZZ_BUILD)/crashes. The call sequencer's files go to /dev/shm where it
# exists, since every save syncs its file.
fuzz: deps
	CC=$${FUZZ_CC:-clang-14} CXX=$${FUZZ_CXX:-clang++-14} cmake -S . -B $(FUZZ_BUILD) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEX_FUZZ=ON -DVARDEX_SANITIZE=ON $(LIBXML2_PREFIX) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpora/$$t $(FUZZ_BUILD)/crashes/$$t; \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  TMPDIR=$$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp ) \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=30 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/ -print_final_stats=1 \
	    $(FUZZ_BUILD)/corpora/$$t tests/fuzz/corpus/$$t > $(FUZZ_BUILD)/fuzz-$$t.log 2>&1 \
	    || { tail -n 40 $(FUZZ_BUILD)/fuzz-$$t.log; exit 1; }; \
	  grep -h "stat::number_of_executed_units" $(FUZZ_BUILD)/fuzz-$$t.log; \
	done

# Wine wants its prefix as an absolute path.
WINDOWS_DIR = $(abspath $(WINDOWS_BUILD))
windows-deps:
	@bash scripts/install-windows-toolchain.sh
	@JOBS=$(JOBS) bash scripts/build-windows-deps.sh $(WINDOWS_DIR)/deps
	cmake -S cmake/toolchain-check -B $(WINDOWS_DIR)/toolchain-check \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DVARDEX_WINDOWS_PREFIX=$(WINDOWS_DIR)/deps/prefix -DVARDEX_WINEPREFIX=$(WINDOWS_DIR)/wine >/dev/null
	cmake --build $(WINDOWS_DIR)/toolchain-check -j $(JOBS)
	ctest --test-dir $(WINDOWS_DIR)/toolchain-check --output-on-failure

# The build runs its own programs under wine64 too (the resource writer, the
# tests' discovery), all in the one prefix. On a loaded machine a test under
# wine64 now and then fails in a tenth of a second and passes when run again;
# a failed test is run once more, so only a failure that repeats fails the run.
WINE_CTEST = --output-on-failure --repeat until-pass:2
test-windows: windows-deps
	cmake -S . -B $(WINDOWS_DIR)/build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DVARDEX_WINDOWS_PREFIX=$(WINDOWS_DIR)/deps/prefix -DVARDEX_WINEPREFIX=$(WINDOWS_DIR)/wine >/dev/null
	cmake --build $(WINDOWS_DIR)/build -j $(JOBS)
	ctest --test-dir $(WINDOWS_DIR)/build -j $(JOBS) $(WINE_CTEST)

XOP_TOOLKIT ?=
XOP_CONFIGURE = cmake -S . -B $(WINDOWS_DIR)/xop -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DVARDEX_WINDOWS_PREFIX=$(WINDOWS_DIR)/deps/prefix -DVARDEX_WINEPREFIX=$(WINDOWS_DIR)/wine \
	  -DVARDEX_XOP_TOOLKIT_DIR=$(abspath $(XOP_TOOLKIT)) >/dev/null

# The toolkit folder is checked first, so a wrong one is named before the
# Windows dependencies are built; the package is what a user installs.
xop-toolkit-check:
	@bash scripts/check-xop-toolkit.sh "$(XOP_TOOLKIT)"

xop: xop-toolkit-check windows-deps
	@bash scripts/check-no-toolkit-files.sh "$(XOP_TOOLKIT)"
	$(XOP_CONFIGURE)
	cmake --build $(WINDOWS_DIR)/xop -j $(JOBS) --target vardex_xop_package
	@echo "The folder to install: $(WINDOWS_DIR)/xop/Vardex64 (see INSTALL.txt in it)"
	$(TOOK)

test-xop:
	@if [ -z "$(XOP_TOOLKIT)" ]; then \
	  echo "test-xop: no XOP Toolkit given (make test-xop XOP_TOOLKIT=/path/to/XOPSupport): nothing to build"; \
	  exit 0; fi; \
	set -e; bash scripts/check-xop-toolkit.sh "$(XOP_TOOLKIT)"; \
	$(MAKE) windows-deps; \
	bash scripts/check-no-toolkit-files.sh "$(XOP_TOOLKIT)"; \
	$(XOP_CONFIGURE); \
	cmake --build $(WINDOWS_DIR)/xop -j $(JOBS); \
	ctest --test-dir $(WINDOWS_DIR)/xop -j $(JOBS) $(WINE_CTEST)
