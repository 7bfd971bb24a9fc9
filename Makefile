# Quarvel: set-up, build, run, test, benchmarks and packaging on Debian 12.
# On a machine without make, ./dev.sh TARGET installs it and runs make TARGET.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.DEFAULT_GOAL := build

# One short line a step: a new build folder is made for Ninja (one that
# exists keeps its generator), and make names no folders it enters.
export CMAKE_GENERATOR ?= Ninja
MAKEFLAGS += --no-print-directory
# What the build starts of Qt (the tests' listing included) wants a private
# runtime folder; a login without one gets the build folder's:
# $(call build_environment,folder) before the build command.
build_environment = $(if $(XDG_RUNTIME_DIR),,XDG_RUNTIME_DIR=$(CURDIR)/$(1)/runtime)

# The Debian packages of each target: PACKAGES.<target>, installed by the
# target deps-<target>, which the target itself depends on. A new target adds
# its own list (built on the others) and depends on deps-<target>.
# The game: compiler, build tools, libraries, and the data tools (chmcmd
# from fp-utils, lame, and a virtual X server for the help's pictures of the
# boards, which the game's own drawing makes).
PACKAGES.game = cmake g++ make ninja-build pkg-config qt6-base-dev libqt6opengl6-dev \
  libgl1-mesa-dev libglu1-mesa-dev libsdl2-mixer-dev libchm-dev libxcb1-dev fp-utils lame xvfb xauth
# The whole build adds the test and benchmark libraries.
PACKAGES.build = $(PACKAGES.game) libgtest-dev libgmock-dev libbenchmark-dev
# Running the program: Qt's platform plugins (X11 and Wayland), a font, and
# Qt's own translations for its dialogs.
PACKAGES.run = $(PACKAGES.game) qt6-qpa-plugins qt6-wayland fonts-dejavu-core qt6-translations-l10n
# The suite: the tools the end-to-end scripts drive the program with
# (xdotool, xprop, ImageMagick's import and compare), a nested weston for the
# Wayland run, a window manager to maximise under, and the validators of the
# installed files.
PACKAGES.test = $(sort $(PACKAGES.build) $(PACKAGES.run) xdotool x11-utils imagemagick weston \
  openbox appstream desktop-file-utils)
# The suite again under the sanitizers, and the fuzz targets, need clang.
PACKAGES.sanitize = $(PACKAGES.test) clang libclang-rt-14-dev llvm
PACKAGES.fuzz = $(PACKAGES.sanitize)
# The whole-program benchmark drives the window with xdotool.
PACKAGES.bench = $(sort $(PACKAGES.build) $(PACKAGES.run) xdotool)
PACKAGES.install = $(PACKAGES.game)
# The package is built with Debian's compiler flags and checked by lintian,
# then by piuparts on a pristine root that mmdebstrap makes.
PACKAGES.package = $(PACKAGES.game) dpkg-dev file lintian
PACKAGES.piuparts = $(PACKAGES.package) piuparts mmdebstrap
PACKAGES.format = clang-format
# Every list at once.
PACKAGES.all = $(sort $(foreach target,game build run test sanitize fuzz bench install package piuparts format,$(PACKAGES.$(target))))

.PHONY: deps game build run test sanitize fuzz bench install package piuparts clean format

deps: deps-all

# Root installs, a user with sudo rights goes through sudo, anyone else is
# told in one line what to run as root.
deps-%:
	@sh tools/packages/install-packages.sh $(PACKAGES.$*)

# Everything: the game, the tests and the benchmarks.
build: deps-build
	@echo "== Configuring $(BUILD)/: the game, the tests and the benchmarks"
	@cmake -S . -B $(BUILD) --log-level=NOTICE -DQUARVEL_TESTS=ON -DQUARVEL_BENCH=ON $(CMAKE_FLAGS)
	@echo "== Building $(BUILD)/"
	@$(call build_environment,$(BUILD)) cmake --build $(BUILD) -j $(JOBS)

# The game alone, for a first start that builds no more than the player needs:
# a new build folder leaves the tests and benchmarks out (make build adds
# them); one that exists keeps what it has.
game: deps-game
	@[ -f $(BUILD)/CMakeCache.txt ] || { echo "== Configuring $(BUILD)/: the game alone"; \
	  cmake -S . -B $(BUILD) --log-level=NOTICE -DQUARVEL_TESTS=OFF -DQUARVEL_BENCH=OFF $(CMAKE_FLAGS); }
	@echo "== Building $(BUILD)/"
	@$(call build_environment,$(BUILD)) cmake --build $(BUILD) -j $(JOBS)

run: deps-run
	@$(MAKE) game
	@echo "== Starting ./$(BUILD)/quarvel"
	@./$(BUILD)/quarvel

# A virtual X server for what draws. It must not reset when its last client
# leaves: a test connecting at that moment would find no server.
XVFB_RUN = xvfb-run -a -s "-screen 0 1280x1024x24 -noreset"

# The suite runs under a virtual X server (some tests draw) and with
# temporary home and XDG folders, so it never touches the user's files.
# $(call in_scratch_home,command) runs the command so.
in_scratch_home = scratch=$$(mktemp -d); \
	mkdir -p $$scratch/config $$scratch/cache $$scratch/state $$scratch/data $$scratch/runtime; \
	chmod 700 $$scratch/runtime; \
	HOME=$$scratch XDG_CONFIG_HOME=$$scratch/config XDG_CACHE_HOME=$$scratch/cache \
	XDG_STATE_HOME=$$scratch/state XDG_DATA_HOME=$$scratch/data XDG_RUNTIME_DIR=$$scratch/runtime \
	$(1); \
	status=$$?; rm -rf $$scratch; exit $$status

# tests/run-suite.sh gives the suite its own virtual X server and fails the
# run, naming them, when tests could not run. The end-to-end scripts, mostly
# waiting on the program, make one slot of ctest's more than the cores.
# ctest's output is cut to its progress, the failures and the summary.
SUITE = tests/run-suite.sh sh tools/test-summary/test-summary.sh
SUITE_JOBS = $(shell echo $$(($(JOBS) + 1)))
test: deps-test
	@$(MAKE) build
	@echo "== Running the tests"
	@$(call in_scratch_home,$(SUITE) ctest --test-dir $(BUILD) --output-on-failure -j $(SUITE_JOBS))

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of its own, built by clang: its ignore list keeps the
# sanitizers out of the tests' own functions (tests/CMakeLists.txt).
# LeakSanitizer's tracer (clang up to 16) takes some blocks of thread-local
# storage that a library made at run time (Mesa's, for one) for blocks of an
# old C library, and faults on them as a drawing test ends ("Tracer caught
# signal 11", with no leak): it leaves those calls alone.
sanitize: deps-sanitize
	$(MAKE) build BUILD=$(BUILD)-sanitize CMAKE_FLAGS="-DQUARVEL_SANITIZE=ON -DQUARVEL_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++"
	@$(call in_scratch_home,ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer-suppressions.txt:print_suppressions=0 \
	$(SUITE) ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(SUITE_JOBS))

# Every libFuzzer target (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# for FUZZ_SECONDS each, FUZZ_PARALLEL at a time, in a build folder of its own;
# the seeds come from the shipped files of the ordinary build.
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 1
fuzz: deps-fuzz
	$(MAKE) build
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DQUARVEL_FUZZ=ON -DQUARVEL_TESTS=OFF \
	  -DQUARVEL_BENCH=OFF
	cmake --build $(BUILD)-fuzz --target quarvel-fuzzers -j $(JOBS)
	sh fuzz/run.sh $(BUILD)-fuzz $(BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

bench: deps-bench
	$(MAKE) build
	@for program in $(BUILD)/bench/quarvel-bench-*; do \
	  [ -x "$$program" ] || continue; \
	  echo "== $$program"; \
	  $(XVFB_RUN) $$program --benchmark_counters_tabular=true || exit 1; \
	done
	@echo "== the whole program"
	@$(XVFB_RUN) bench/program/ProgramBench.sh $(BUILD)

# The program and the board tool on the PATH in $(PREFIX)/games, their data
# folders in $(PREFIX)/share/quarvel, the desktop entry, the AppStream file,
# the icons and the manual pages. DESTDIR is honoured; the programs are
# stripped.
PREFIX ?= /usr/local
install: deps-install
	@$(MAKE) game
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian packages quarvel and quarvel-data in $(BUILD)-package/, of the
# game alone, built in that folder of its own with Debian's compiler flags
# (every hardening option) and stripping, and checked by lintian, which must
# find nothing to say at any level.
DEBIAN_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps-package
	@echo "== Configuring $(BUILD)-package/ with Debian's compiler flags"
	@cmake -S . -B $(BUILD)-package --log-level=NOTICE -DCMAKE_BUILD_TYPE=None \
	  -DQUARVEL_TESTS=OFF -DQUARVEL_BENCH=OFF \
	  -DCMAKE_C_FLAGS="$$($(DEBIAN_FLAGS) CFLAGS) $$($(DEBIAN_FLAGS) CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEBIAN_FLAGS) CXXFLAGS) $$($(DEBIAN_FLAGS) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEBIAN_FLAGS) LDFLAGS)" -DCMAKE_STRIP=$(CURDIR)/packaging/strip.sh
	@echo "== Building $(BUILD)-package/"
	@$(call build_environment,$(BUILD)-package) cmake --build $(BUILD)-package -j $(JOBS)
	@echo "== Packing"
	@rm -f $(BUILD)-package/quarvel*.deb
	@cd $(BUILD)-package && cpack -G DEB >/dev/null
	@echo "== lintian --pedantic" $(BUILD)-package/quarvel*.deb
	@lintian --pedantic --display-info --fail-on error,warning,info,pedantic $(BUILD)-package/quarvel*.deb

# The packages installed, removed and purged by piuparts on a pristine root
# (as root).
piuparts: deps-piuparts package
	@sh tools/piuparts/piuparts.sh $(BUILD)-package/quarvel*.deb

clean:
	rm -rf $(BUILD)

format: deps-format
	clang-format -i $$(git ls-files '*.cpp' '*.h')
