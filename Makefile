# Quarvel: set-up, build, run, test and benchmarks on Debian 12.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Everything the build, the data tools and the tests need.
PACKAGES = cmake g++ make pkg-config qt6-base-dev libqt6opengl6-dev libgl1-mesa-dev \
  libglu1-mesa-dev libsdl2-mixer-dev libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth fonts-dejavu-core fp-utils libchm-dev sox lame libsox-fmt-mp3 \
  qt6-qpa-plugins xdotool imagemagick x11-apps clang

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps build run test sanitize bench install clean format

deps:
	@missing=""; \
	for package in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$package 2>/dev/null | grep -q '^install ok installed' \
	    || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing </dev/null; \
	fi

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: deps
	$(MAKE) build
	./$(BUILD)/quarvel

# The suite runs under a virtual X server (some tests draw) and with
# temporary home and XDG folders, so it never touches the user's files.
test: deps
	$(MAKE) build
	@scratch=$$(mktemp -d); mkdir -p $$scratch/config $$scratch/cache $$scratch/runtime; \
	chmod 700 $$scratch/runtime; \
	HOME=$$scratch XDG_CONFIG_HOME=$$scratch/config XDG_CACHE_HOME=$$scratch/cache \
	XDG_RUNTIME_DIR=$$scratch/runtime \
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); \
	status=$$?; rm -rf $$scratch; exit $$status

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of its own.
sanitize: deps
	$(MAKE) build BUILD=$(BUILD)-sanitize CMAKE_FLAGS="-DQUARVEL_SANITIZE=ON -DQUARVEL_BENCH=OFF"
	@scratch=$$(mktemp -d); mkdir -p $$scratch/config $$scratch/cache $$scratch/runtime; \
	chmod 700 $$scratch/runtime; \
	HOME=$$scratch XDG_CONFIG_HOME=$$scratch/config XDG_CACHE_HOME=$$scratch/cache \
	XDG_RUNTIME_DIR=$$scratch/runtime \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer-suppressions.txt:print_suppressions=0 \
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS); \
	status=$$?; rm -rf $$scratch; exit $$status

bench: deps
	$(MAKE) build
	@for program in $(BUILD)/bench/quarvel-bench-*; do \
	  [ -x "$$program" ] || continue; \
	  echo "== $$program"; \
	  xvfb-run -a -s "-screen 0 1280x1024x24" $$program --benchmark_counters_tabular=true || exit 1; \
	done

# The program with its data folders in $(PREFIX)/lib/quarvel, a link in
# $(PREFIX)/bin, the desktop entry and the icons. DESTDIR is honoured.
PREFIX ?= /usr/local
install:
	$(MAKE) build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
