# Quolm build frame. Everything is built by CMake in build/<flavour>; this file
# only chooses the flavours, installs missing packages and runs things.
#
#   make run     build the x86-64 engine and start it in console mode inside run/
#   make test    build all three flavours and run every unit and end-to-end test
#   make build   build/release/quolm (x86-64) and build/i386/quolm (i386), with
#                link-time and profile-guided optimisation (LTO=0, PGO=0 turn them off)
#   make bench   build and run the benchmarks under bench/
#   make fuzz    build the fuzz targets and run each for FUZZ_SECONDS (default 600)
#   make format  clang-format -i over src/, tests/ and bench/
#   make clean   remove build/
#
#   make EXE=<path> [CXX=g++|clang++]   the release engine alone, written to <path>,
#                with nothing but make and the compiler (see "make EXE" below)
#   make install / make uninstall   the engine, its book, manual page and README
#                under PREFIX (default /usr/local), below DESTDIR when given
#   make deb     the Debian package build/deb/quolm_<version>_<arch>.deb

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings in the project's own code fail the build; WERROR=OFF relaxes that.
WERROR ?= ON
# Seconds an end-to-end transcript may take (the sanitizer build gets three times as much).
TRANSCRIPT_TIMEOUT ?= 60
# Extra arguments for every benchmark program, e.g. BENCH_ARGS=--benchmark_filter=Perft
BENCH_ARGS ?=
# Seconds each fuzz target runs in "make fuzz", and in "make test"; FUZZ_TARGETS
# picks some of them (e.g. FUZZ_TARGETS="fen uci"), all when empty.
FUZZ_SECONDS ?= 600
FUZZ_TEST_SECONDS ?= 25
FUZZ_TARGETS ?=

# The release and i386 engines: link-time optimisation (LTO=1) and profile-guided
# optimisation (PGO=1: build/<flavour>-pgo is built to write a profile, runs the
# training below, and build/<flavour> is compiled from that profile). Both run on
# any x86-64 or i386 CPU; NATIVE=1 tunes them for this machine's CPU instead.
LTO ?= 1
PGO ?= 1
NATIVE ?= 0
# The training run (console commands; "new" first, as a command line that begins
# with "bench" is the bench alone): the bench searches and perft from two positions, then perft on
# two threads (whose workers count without the table's one-ply counts).
PGO_TRAINING := new bench "perft 5" \
  "setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" "perft 4" \
  "threads 2" new "perft 5" quit

onoff = $(if $(filter 1,$(1)),ON,OFF)
CMAKE_OPTIMISE = -DQUOLM_LTO=$(call onoff,$(LTO)) -DQUOLM_NATIVE=$(call onoff,$(NATIVE)) \
  -DQUOLM_PGO_DIR=$(CURDIR)/build/pgo-data/$(1)
CMAKE_PGO_USE = -DQUOLM_PGO=$(if $(filter 1,$(PGO)),use,)

# Tablebase probing (libfathom-dev): ON needs the library, OFF builds without it.
TABLEBASES ?= ON
CMAKE_COMMON := -DQUOLM_WERROR=$(WERROR) -DQUOLM_TABLEBASES=$(TABLEBASES)
# The engine is optimised as the build type says; the unit-test code itself is
# compiled with less (it is mostly gtest templates and dominates the build time).
CMAKE_release := -DCMAKE_BUILD_TYPE=Release -DQUOLM_BUILD_FLAVOUR=release \
  -DQUOLM_TEST_OPTIMIZATION=-O1 $(call CMAKE_OPTIMISE,release) $(CMAKE_PGO_USE)
CMAKE_i386 := -DCMAKE_BUILD_TYPE=Release -DQUOLM_BUILD_FLAVOUR=i386 \
  -DCMAKE_C_FLAGS=-m32 -DCMAKE_CXX_FLAGS=-m32 -DQUOLM_GTEST_FROM_SOURCE=ON \
  -DQUOLM_TEST_OPTIMIZATION=-O1 $(call CMAKE_OPTIMISE,i386) $(CMAKE_PGO_USE)
# make run's engine: the release engine (same flags, same profile) without the unit
# tests, so that playing needs no GoogleTest.
CMAKE_run := -DCMAKE_BUILD_TYPE=Release -DQUOLM_BUILD_FLAVOUR=run -DQUOLM_TESTS=OFF \
  $(call CMAKE_OPTIMISE,release) $(CMAKE_PGO_USE)
CMAKE_release-pgo := -DCMAKE_BUILD_TYPE=Release -DQUOLM_BUILD_FLAVOUR=release-pgo -DQUOLM_TESTS=OFF \
  $(call CMAKE_OPTIMISE,release) -DQUOLM_PGO=generate
CMAKE_i386-pgo := -DCMAKE_BUILD_TYPE=Release -DQUOLM_BUILD_FLAVOUR=i386-pgo -DQUOLM_TESTS=OFF \
  -DCMAKE_C_FLAGS=-m32 -DCMAKE_CXX_FLAGS=-m32 $(call CMAKE_OPTIMISE,i386) -DQUOLM_PGO=generate
CMAKE_asan := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQUOLM_BUILD_FLAVOUR=asan \
  -DQUOLM_SANITIZE=ON -DQUOLM_TEST_OPTIMIZATION=-O0
# ThreadSanitizer: the engine and the unit tests, for the threaded tests alone
# (tools/tsan_check.sh runs the tests whose names hold "Thread"; only the test
# files that hold the word are compiled); the engine's own tests run in the other flavours.
CMAKE_tsan := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQUOLM_BUILD_FLAVOUR=tsan \
  -DQUOLM_SANITIZE_THREAD=ON -DQUOLM_TEST_OPTIMIZATION=-O0 -DQUOLM_TEST_FILES_WITH=Thread
CMAKE_bench := -DCMAKE_BUILD_TYPE=Release -DQUOLM_BUILD_FLAVOUR=bench -DQUOLM_TESTS=OFF -DQUOLM_BENCH=ON

# Sub-builds get their own job count; the parent make's flags must not leak into them.
SUBBUILD := env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL

# cmake_build FLAVOUR[,TARGET]: (re)configure build/FLAVOUR and build it (only
# TARGET when given). The generator is chosen only for a fresh build directory.
define cmake_build
	@echo "== building build/$(1)"; start=$$(date +%s); mkdir -p build && \
	{ $(SUBBUILD) cmake -S . -B build/$(1) \
	  $$(test -f build/$(1)/CMakeCache.txt || (command -v ninja >/dev/null && echo -G Ninja)) \
	  $(CMAKE_COMMON) $(CMAKE_$(1)) >build/$(1).configure.log 2>&1 \
	  || { cat build/$(1).configure.log; exit 1; }; } && \
	$(SUBBUILD) cmake --build build/$(1) -j $(JOBS) $(if $(2),--target $(2)) && \
	echo "== built build/$(1) in $$(($$(date +%s) - start)) s"
endef

BOOK_TOOL := $(wildcard tools/make_book.sh)
BOOK_SOURCES := $(wildcard book/openings.txt) $(BOOK_TOOL)

DEPS := deps-engine deps-run deps-book deps-test deps-build deps-bench deps-format deps-fuzz deps-deb deps-deb-lint

.PHONY: all run test build bench format format-check clean \
  release release-engine release-profile i386 asan tsan bench-build fuzz fuzz-build $(DEPS)

all: build

# deps-TARGET: install (as root) or name the packages that TARGET needs.
$(DEPS):
	@tools/install_deps.sh $(@:deps-%=%)

# With PGO=1 the profile-writing engine is built and trained first (the training
# runs again only when that engine has changed since); make run and make build
# share it, so both give the same engine.
release-profile: deps-engine
ifeq ($(PGO),1)
	$(call cmake_build,release-pgo)
	@tools/pgo_train.sh build/release-pgo/quolm build/pgo-data/release $(PGO_TRAINING)
else
	@:
endif

release: deps-build release-profile
	$(call cmake_build,release)

# The same engine alone, without the unit tests (build/run/quolm).
release-engine: deps-run release-profile
	$(call cmake_build,run)

i386: deps-build
ifeq ($(PGO),1)
	$(call cmake_build,i386-pgo)
	@tools/pgo_train.sh build/i386-pgo/quolm build/pgo-data/i386 $(PGO_TRAINING)
endif
	$(call cmake_build,i386)

asan: deps-test
	$(call cmake_build,asan)

tsan: deps-test
	$(call cmake_build,tsan)

build: release i386

# --- make EXE=<path> ----------------------------------------------------------
#
#   make [-j] EXE=<path> [CXX=g++|clang++] [PGO=0] [LTO=0] [NATIVE=1]
#
# How distributed testers (OpenBench) build an engine from a commit: just the
# release engine, written to <path>, with nothing but make and the compiler named
# (no cmake, no tests, no packages). The objects and the profile go to
# build/exe/<compiler>/. Optimised as "make build" is: -O3, link-time optimisation
# when the compiler can link multiversioned functions with it (clang 14 can't), and
# profile-guided optimisation from the same short training (g++; clang++ when
# llvm-profdata is at hand). A training run that fails gives an engine without
# the profile, not a failed build.
ifneq ($(EXE),)
.DEFAULT_GOAL := $(EXE)
EXE_DIR := build/exe/$(notdir $(firstword $(CXX)))
# Tablebase probing when the compiler finds Debian's probing library (libfathom-dev);
# without it the engine is built without tablebases (SyzygyPath then says so).
ifeq ($(origin EXE_TB),undefined)
EXE_TB := $(shell printf '\043include <tbprobe.h>\nint main() { return (int)TB_LARGEST; }\n' | \
  $(CXX) -x c++ - -lfathom -o /dev/null >/dev/null 2>&1 && echo 1)
endif
EXE_PROBER_UNUSED := src/search/tablebase/$(if $(EXE_TB),prober_absent,prober).cpp
EXE_SOURCES := $(filter-out $(EXE_PROBER_UNUSED),$(sort $(wildcard src/*/*.cpp src/*/*/*.cpp)))
EXE_HEADERS := $(wildcard src/*/*.h src/*/*/*.h)
EXE_LIBS := $(if $(EXE_TB),-lfathom)
EXE_OBJECTS := $(EXE_SOURCES:src/%.cpp=$(EXE_DIR)/obj/%.o)
EXE_PROFILE := $(abspath $(EXE_DIR)/profile)
EXE_CXXFLAGS := -std=c++20 -O3 -DNDEBUG -D_FILE_OFFSET_BITS=64 -Isrc $(if $(filter 1,$(NATIVE)),-march=native)
EXE_LDFLAGS := -static-libstdc++ -static-libgcc
# Added to the compiler's and the linker's flags (the Debian package's hardening).
EXE_EXTRA_CXXFLAGS ?=
EXE_EXTRA_LDFLAGS ?=
EXE_CXXFLAGS += $(EXE_EXTRA_CXXFLAGS)
EXE_LDFLAGS += $(EXE_EXTRA_LDFLAGS)
# Worked out once, by the make that was called; its sub-makes are handed them.
ifeq ($(EXE_STAGE),)
EXE_CLANG := $(if $(findstring clang,$(shell $(CXX) --version 2>/dev/null)),1)
EXE_LTO_TEST := __attribute__((target_clones("popcnt", "default"))) int f(int x) { return __builtin_popcount(x); }\nint main(int n, char**) { return f(n) - 1; }\n
EXE_LTO_FLAGS := $(if $(filter 1,$(LTO)),$(shell mkdir -p $(EXE_DIR) && \
  printf '$(EXE_LTO_TEST)' | $(CXX) -x c++ -O2 -flto - -o $(EXE_DIR)/lto-test >/dev/null 2>&1 && \
  echo "-flto $(if $(EXE_CLANG),,-flto-partition=one)"; rm -f $(EXE_DIR)/lto-test))
EXE_PROFDATA := $(if $(EXE_CLANG),$(shell command -v "$$($(CXX) -print-prog-name=llvm-profdata)" 2>/dev/null))
EXE_PGO := $(if $(filter 1,$(PGO)),$(if $(EXE_CLANG),$(if $(EXE_PROFDATA),1),1))
endif
EXE_GENERATE_FLAGS := -fprofile-generate=$(EXE_PROFILE) $(if $(EXE_CLANG),,-fprofile-update=single)
EXE_USE_FLAGS := $(if $(EXE_CLANG),-fprofile-use=$(EXE_PROFILE).profdata \
  -Wno-profile-instr-unprofiled -Wno-profile-instr-out-of-date,\
  -fprofile-use=$(EXE_PROFILE) -fprofile-correction -Wno-missing-profile)
EXE_STAGE_FLAGS = $(if $(filter generate,$(EXE_STAGE)),$(EXE_GENERATE_FLAGS),$(if $(filter use,$(EXE_STAGE)),$(EXE_USE_FLAGS)))
EXE_SUBMAKE = $(MAKE) --no-print-directory exe-objects EXE_CLANG="$(EXE_CLANG)" \
  EXE_LTO_FLAGS="$(EXE_LTO_FLAGS)" EXE_PROFDATA="$(EXE_PROFDATA)" EXE_PGO="$(EXE_PGO)" EXE_TB="$(EXE_TB)" EXE_STAGE=
EXE_LINK = $(CXX) $(EXE_CXXFLAGS) $(EXE_LTO_FLAGS) $(EXE_LDFLAGS)

.PHONY: exe-objects
exe-objects: $(EXE_OBJECTS)

$(EXE_DIR)/obj/%.o: src/%.cpp
	@mkdir -p $(@D)
	$(CXX) $(EXE_CXXFLAGS) $(EXE_LTO_FLAGS) $(EXE_STAGE_FLAGS) -c $< -o $@

# The training runs the profile-writing engine in an empty directory (no book).
$(EXE): $(EXE_SOURCES) $(EXE_HEADERS) Makefile
	@echo "== building $(EXE) with $(CXX): $(if $(EXE_LTO_FLAGS),LTO,no LTO), $(if $(EXE_PGO),PGO,no PGO)$(if $(EXE_TB),, (no tablebases: libfathom-dev not found))"
	@rm -rf $(EXE_DIR)/obj $(EXE_DIR)/train $(EXE_PROFILE) $(EXE_PROFILE).profdata
	@mkdir -p $(dir $(EXE))
	+@stage=plain; \
	if [ -n "$(EXE_PGO)" ]; then \
	  $(EXE_SUBMAKE)generate && \
	  $(EXE_LINK) $(EXE_GENERATE_FLAGS) $(EXE_OBJECTS) $(EXE_LIBS) -o $(EXE_DIR)/quolm-train && \
	  mkdir -p $(EXE_DIR)/train && echo "== training $(EXE_DIR)/quolm-train" && \
	  (cd $(EXE_DIR)/train && ../quolm-train $(PGO_TRAINING) </dev/null >/dev/null) && \
	  { [ -z "$(EXE_CLANG)" ] || "$(EXE_PROFDATA)" merge -o $(EXE_PROFILE).profdata $(EXE_PROFILE); } && \
	  stage=use || echo "== the training failed; building without a profile"; \
	  rm -f $(EXE_OBJECTS); \
	fi; \
	$(EXE_SUBMAKE)$$stage && \
	$(EXE_LINK) $$([ $$stage = use ] && echo "$(EXE_USE_FLAGS)") $(EXE_OBJECTS) $(EXE_LIBS) -o $(EXE)
endif

# --- make run ---------------------------------------------------------------

ifneq ($(BOOK_TOOL),)
RUN_BOOK := run/book.bin
run/book.bin: $(BOOK_SOURCES) | deps-book
	@mkdir -p run
	tools/make_book.sh $(CURDIR)/run/book.new.bin
	mv -f run/book.new.bin run/book.bin
endif

run: release-engine $(RUN_BOOK)
	@mkdir -p run
	cd run && ../build/run/quolm

# --- make install, make uninstall, make deb -----------------------------------

# The layout of Debian's games: the program in $(PREFIX)/games, its data in
# $(PREFIX)/share/games/quolm. The engine finds the book there from its own
# path (src/frontend/install_dir.h), so any PREFIX works without a new build.
PREFIX ?= /usr/local
DESTDIR ?=
INSTALL_ROOT = $(DESTDIR)$(PREFIX)
INSTALL_FILES = games/quolm share/games/quolm/book.bin share/man/man6/quolm.6 share/doc/quolm/README.md
# The engine that is installed: the one "make EXE" builds (g++ unless CXX says),
# or INSTALL_ENGINE=<file>, an engine built before.
INSTALL_ENGINE ?=
INSTALL_BUILT := build/install/quolm
INSTALL_FROM = $(or $(INSTALL_ENGINE),$(INSTALL_BUILT))

.PHONY: install uninstall deb deb-lint install-engine
install-engine:
	+@$(if $(INSTALL_ENGINE),:,$(MAKE) --no-print-directory EXE=$(INSTALL_BUILT))

install: install-engine $(RUN_BOOK)
	install -d $(INSTALL_ROOT)/games $(INSTALL_ROOT)/share/games/quolm $(INSTALL_ROOT)/share/man/man6 $(INSTALL_ROOT)/share/doc/quolm
	install -m 755 $(INSTALL_FROM) $(INSTALL_ROOT)/games/quolm
	install -m 644 run/book.bin $(INSTALL_ROOT)/share/games/quolm/book.bin
	install -m 644 doc/quolm.6 $(INSTALL_ROOT)/share/man/man6/quolm.6
	install -m 644 README.md $(INSTALL_ROOT)/share/doc/quolm/README.md

uninstall:
	rm -f $(addprefix $(INSTALL_ROOT)/,$(INSTALL_FILES))
	-rmdir $(INSTALL_ROOT)/share/games/quolm $(INSTALL_ROOT)/share/doc/quolm 2>/dev/null

# The package: the same layout under /usr, a hardened build of the engine
# (stripped), the manual page and changelog compressed as Debian wants them,
# the copyright file, and a control file whose dependencies dpkg-shlibdeps finds.
# DEB_ENGINE=<file> packs an engine built before instead.
DEB_VERSION := $(shell sed -n 's/.*ENGINE_VERSION = "\([0-9.]*\).*/\1/p' src/frontend/engine.h)
DEB_ARCH = $(shell dpkg --print-architecture)
DEB_DIR := build/deb
DEB_ROOT := $(DEB_DIR)/root
DEB_FILE = $(DEB_DIR)/quolm_$(DEB_VERSION)_$(DEB_ARCH).deb
DEB_ENGINE ?=
DEB_HARDENING_CXXFLAGS := -D_FORTIFY_SOURCE=2 -fstack-clash-protection -fcf-protection
DEB_HARDENING_LDFLAGS := -Wl,-z,relro -Wl,-z,now

deb: deps-deb $(RUN_BOOK)
	+@$(if $(DEB_ENGINE),:,$(MAKE) --no-print-directory EXE=$(DEB_DIR)/quolm \
	  EXE_EXTRA_CXXFLAGS="$(DEB_HARDENING_CXXFLAGS)" EXE_EXTRA_LDFLAGS="$(DEB_HARDENING_LDFLAGS)")
	rm -rf $(DEB_ROOT) $(DEB_DIR)/debian
	install -d $(DEB_ROOT)/DEBIAN $(DEB_ROOT)/usr/games $(DEB_ROOT)/usr/share/games/quolm \
	  $(DEB_ROOT)/usr/share/man/man6 $(DEB_ROOT)/usr/share/doc/quolm
	install -m 755 $(or $(DEB_ENGINE),$(DEB_DIR)/quolm) $(DEB_ROOT)/usr/games/quolm
	strip --strip-unneeded --remove-section=.comment --remove-section=.note $(DEB_ROOT)/usr/games/quolm
	install -m 644 run/book.bin $(DEB_ROOT)/usr/share/games/quolm/book.bin
	gzip -9n -c doc/quolm.6 >$(DEB_ROOT)/usr/share/man/man6/quolm.6.gz
	install -m 644 README.md $(DEB_ROOT)/usr/share/doc/quolm/README.md
	install -m 644 doc/debian/copyright $(DEB_ROOT)/usr/share/doc/quolm/copyright
	sed "s/@VERSION@/$(DEB_VERSION)/" doc/debian/changelog | gzip -9n >$(DEB_ROOT)/usr/share/doc/quolm/changelog.gz
	chmod 644 $(DEB_ROOT)/usr/share/man/man6/quolm.6.gz $(DEB_ROOT)/usr/share/doc/quolm/changelog.gz
	mkdir -p $(DEB_DIR)/debian
	printf 'Source: quolm\n\nPackage: quolm\nArchitecture: any\n' >$(DEB_DIR)/debian/control
	cd $(DEB_DIR) && dpkg-shlibdeps -O root/usr/games/quolm | sed -n 's/^shlibs:Depends=//p' >depends
	sed -e "s/@VERSION@/$(DEB_VERSION)/" -e "s/@ARCH@/$(DEB_ARCH)/" \
	  -e "s/@DEPENDS@/$$(cat $(DEB_DIR)/depends)/" \
	  -e "s/@SIZE@/$$(du -sk --exclude=DEBIAN $(DEB_ROOT) | cut -f1)/" doc/debian/control >$(DEB_ROOT)/DEBIAN/control
	cd $(DEB_ROOT) && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums
	dpkg-deb --root-owner-group --build $(DEB_ROOT) $(DEB_FILE)
	@echo "== $(DEB_FILE)"

# Debian's checks of the package; what they find is printed, not a failure.
deb-lint: deb deps-deb-lint
	lintian --info $(DEB_FILE) || true

# --- make test --------------------------------------------------------------

# Steps of make test beside the CTest suites: shell commands, each passing when it
# exits 0. Add one by appending a quoted command.
TEST_STEPS = "tools/parity.sh build/release/quolm build/i386/quolm" \
  "tools/tsan_check.sh build/tsan" \
  "FUZZ_FRESH=1 tools/fuzz.sh $(FUZZ_TEST_SECONDS) $(FUZZ_TARGETS)"

# Builds everything first, then runs every flavour's tests and every step even when
# an earlier one failed, and fails at the end if any did.
test: deps-test
	@$(MAKE) --no-print-directory release i386 asan tsan fuzz-build
	@tools/run_tests.sh $(JOBS) $(TRANSCRIPT_TIMEOUT) build/release build/i386 build/asan \
	  -- $(TEST_STEPS)

# --- make fuzz --------------------------------------------------------------

# The fuzz targets are their own CMake project, built with clang (libFuzzer).
fuzz-build: deps-fuzz
	@echo "== building build/fuzz"; start=$$(date +%s); mkdir -p build && \
	{ $(SUBBUILD) cmake -S tests/fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ \
	  $$(test -f build/fuzz/CMakeCache.txt || (command -v ninja >/dev/null && echo -G Ninja)) \
	  >build/fuzz.configure.log 2>&1 || { cat build/fuzz.configure.log; exit 1; }; } && \
	$(SUBBUILD) cmake --build build/fuzz -j $(JOBS) && \
	echo "== built build/fuzz in $$(($$(date +%s) - start)) s"

fuzz: fuzz-build
	@tools/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# --- make bench -------------------------------------------------------------

bench-build: deps-bench
	$(call cmake_build,bench)

# The Google Benchmark programs, then the comparison with peer engines
# (tools/bench_peers.sh: ratios table in build/bench/peers.md; BENCH_PEERS=0 skips it,
# BENCH_ROUNDS and BENCH_CALLGRIND tune it).
BENCH_PEERS ?= 1

bench: bench-build
	@$(MAKE) --no-print-directory release
	@found=0; status=0; \
	for source in bench/*_bench.cpp; do \
	  [ -f "$$source" ] || continue; \
	  name=$$(basename "$$source" .cpp); found=1; \
	  echo "== $$name"; \
	  build/bench/bench/$$name $(BENCH_ARGS) || status=1; \
	done; \
	[ $$found -eq 1 ] || echo "no benchmarks under bench/ yet"; \
	if [ "$(BENCH_PEERS)" != 0 ]; then \
	  echo "== peers"; \
	  tools/bench_peers.sh build/release/quolm build/bench/peers.md || status=1; \
	fi; \
	exit $$status

# --- formatting -------------------------------------------------------------

FORMAT_FILES = $(shell find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null)

format: deps-format
	@[ -z "$(FORMAT_FILES)" ] || clang-format -i $(FORMAT_FILES)

format-check: deps-format
	@[ -z "$(FORMAT_FILES)" ] || clang-format --dry-run -Werror $(FORMAT_FILES)

clean:
	rm -rf build
