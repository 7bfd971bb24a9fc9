# Quarvel: set-up, build, run, test, benchmarks and packaging on Debian 12.
# On a machine without make, ./dev.sh TARGET installs it and runs make TARGET.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.DEFAULT_GOAL := build

# The Debian packages of each target: PACKAGES.<target>, installed by the
# target deps-<target>, which the target itself depends on. A new target adds
# its own list (built on the others) and depends on deps-<target>.
# The build: compiler, libraries, the data tools (chmcmd from fp-utils, lame,
# and a virtual X server for the help's pictures of the boards, which the
# game's own drawing makes) and the test and benchmark libraries, which the
# default build compiles.
PACKAGES.build = cmake g++ make pkg-config qt6-base-dev libqt6opengl6-dev libgl1-mesa-dev \
  libglu1-mesa-dev libsdl2-mixer-dev libchm-dev fp-utils lame xvfb xauth \
  libgtest-dev libgmock-dev libbenchmark-dev
# Running the program: Qt's platform plugins (X11 and Wayland), a font, and
# Qt's own translations for its dialogs.
PACKAGES.run = $(PACKAGES.build) qt6-qpa-plugins qt6-wayland fonts-dejavu-core qt6-translations-l10n
# The suite: the tools the end-to-end scripts drive the program with
# (xdotool, xprop, ImageMagick's import and compare), a nested weston for the
# Wayland run, a window manager to maximise under, and the validators of the
# installed files.
PACKAGES.test = $(PACKAGES.run) xdotool x11-utils imagemagick weston openbox \
  appstream desktop-file-utils
# The suite again under the sanitizers, and the fuzz targets, need clang.
PACKAGES.sanitize = $(PACKAGES.test) clang libclang-rt-14-dev llvm
PACKAGES.fuzz = $(PACKAGES.sanitize)
# The whole-program benchmark drives the window with xdotool.
PACKAGES.bench = $(PACKAGES.run) xdotool
PACKAGES.install = $(PACKAGES.build)
PACKAGES.package = $(PACKAGES.build) dpkg-dev file lintian
PACKAGES.format = clang-format
# Every list at once.
PACKAGES.all = $(sort $(foreach target,build run test sanitize fuzz bench install package format,$(PACKAGES.$(target))))

.PHONY: deps build run test sanitize fuzz bench install package clean format

deps: deps-all

# Root installs, a user with sudo rights goes through sudo, anyone else is
# told in one line what to run as root.
deps-%:
	@sh tools/packages/install-packages.sh $(PACKAGES.$*)

build: deps-build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run
	$(MAKE) build
	./$(BUILD)/quarvel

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

test: deps-test
	$(MAKE) build
	@$(call in_scratch_home,$(XVFB_RUN) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS))

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of its own.
sanitize: deps-sanitize
	$(MAKE) build BUILD=$(BUILD)-sanitize CMAKE_FLAGS="-DQUARVEL_SANITIZE=ON -DQUARVEL_BENCH=OFF"
	@$(call in_scratch_home,ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer-suppressions.txt:print_suppressions=0 \
	$(XVFB_RUN) ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS))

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

# The program with its data folders in $(PREFIX)/lib/quarvel, the program and
# the board tool on the PATH in $(PREFIX)/games, the desktop entry, the
# AppStream file, the icons and the manual page. DESTDIR is honoured; the
# program is stripped.
PREFIX ?= /usr/local
install: deps-install
	$(MAKE) build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package in $(BUILD)/, checked by lintian.
package: deps-package
	$(MAKE) build
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/quarvel_*.deb

clean:
	rm -rf $(BUILD)

format: deps-format
	clang-format -i $$(git ls-files '*.cpp' '*.h')
