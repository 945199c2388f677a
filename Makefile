# The README's commands: each one installs what it needs on a fresh Debian 12 machine first.
BUILD_DIR ?= build
CMAKE_FLAGS ?=

# What building and running the program needs (Pango and cairo lay out and write the specimen sheet;
# a window follows the X server's notices of its frame through xcb; ICU names the languages the
# filters offer; HarfBuzz reads the faces' OpenType features and variable axes; qpdf joins the
# parts a long sheet is written in; Google's WOFF 2 library unpacks web fonts the user opens).
RUN_PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev \
	libfontconfig-dev qt6-qpa-plugins qt6-base-private-dev qt6-translations-l10n fonts-liberation fonts-dejavu-core \
	libpango1.0-dev libcairo2-dev libxcb1-dev libicu-dev libharfbuzz-dev libqpdf-dev libfreetype-dev \
	libwoff-dev
# What packaging and checking the launcher and the AppStream data need.
PACKAGE_PACKAGES := dpkg-dev file desktop-file-utils appstream
# What the tests add: the packaging tools (the package is built, unpacked and started), a
# headless X server, input and window tools, the accessibility bus and its Python bindings, a
# window manager, screenshots, fontTools for the stress tests' renamed fonts and the specimen
# tests' font without Latin letters, a family that several foundries provide (URW's), poppler's
# tools to read specimen sheets back as text and as pictures, a CJK face for sheets in Chinese,
# a variable font and a font of many features for the proofs, HarfBuzz's own shaper to compare
# their glyphs with, fontconfig's tools (fc-list, fc-cat, fc-scan) to see what it lists, caches
# and reads, and fontTools' WOFF2 writer (brotli) for the fonts the command line opens from files.
TEST_PACKAGES := $(RUN_PACKAGES) $(PACKAGE_PACKAGES) xvfb xauth xdotool x11-utils openbox dbus dbus-daemon \
	at-spi2-core python3 python3-gi gir1.2-atspi-2.0 imagemagick python3-fonttools \
	fonts-urw-base35 poppler-utils fonts-noto-cjk fonts-inter-variable fonts-firacode libharfbuzz-bin \
	fontconfig python3-brotli
# What the reliability checks add: clang with libFuzzer and the sanitizer runtimes, and valgrind.
FUZZ_PACKAGES := $(RUN_PACKAGES) clang-14 libclang-rt-14-dev
LEAKCHECK_PACKAGES := $(TEST_PACKAGES) valgrind
# What the benchmarks add: Google Benchmark, fontTools for the generated families, poppler's
# pdfinfo for the specimen sheet's pages, and a large set of installed fonts to measure against
# (among them a CJK face of 65,000 characters for the character map).
BENCH_PACKAGES := $(RUN_PACKAGES) libbenchmark-dev libfreetype-dev python3-fonttools poppler-utils fontconfig fonts-noto-core \
	fonts-noto-cjk fonts-noto-extra fonts-noto-ui-core fonts-noto-ui-extra fonts-dejavu fonts-liberation \
	fonts-liberation2 fonts-freefont-ttf fonts-texgyre fonts-lmodern fonts-croscore \
	fonts-crosextra-carlito fonts-crosextra-caladea fonts-inter-variable
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
ASAN_DIR ?= build-asan
# The first fault stops a test; a leak inside a library we use would be suppressed in tests/lsan.supp.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:check_initialization_order=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: all build run test deps test-deps clean fuzz test-asan leakcheck package screenshots bench \
	check-format

all: build

deps:
	@scripts/ensure-packages.sh $(RUN_PACKAGES)

test-deps:
	@scripts/ensure-packages.sh $(TEST_PACKAGES)

# Configured every time (a no-op when nothing changed), so that CMAKE_FLAGS always take effect.
build:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

run: deps
	$(MAKE) build
	./$(BUILD_DIR)/glyphora

test: test-deps
	$(MAKE) build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

# Every reader of outside files under libFuzzer, FUZZ_SECONDS each; fails at the first finding.
fuzz:
	@scripts/ensure-packages.sh $(FUZZ_PACKAGES)
	cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZ_DIR)
	fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The whole test suite built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
test-asan: test-deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DGLYPHORA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_DIR) --output-on-failure

# Fails, naming the files, when a source file of ours differs from what clang-format makes of it.
check-format:
	@scripts/ensure-packages.sh clang-format git
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# One start-to-quit cycle of the program under valgrind's memcheck; fails on a leak of ours.
leakcheck:
	@scripts/ensure-packages.sh $(LEAKCHECK_PACKAGES)
	$(MAKE) build
	FONTCONFIG_FILE=$(CURDIR)/tests/fonts/fonts.conf /usr/bin/python3 tests/leakcheck.py \
		$(BUILD_DIR)/glyphora Glyphora.ico

# A Debian package of the program, built with CPack: $(BUILD_DIR)/glyphora_<version>_<arch>.deb.
package:
	@scripts/ensure-packages.sh $(RUN_PACKAGES) $(PACKAGE_PACKAGES)
	$(MAKE) build
	cd $(BUILD_DIR) && cpack -G DEB

# The README's pictures of the two windows, taken from the real program under Xvfb, and of the
# first page of a specimen sheet of the tests' fonts, written by the command line.
SPECIMEN_SAMPLE := Portez ce vieux whisky au juge blond qui fume ✓
screenshots: test-deps
	$(MAKE) build
	GLYPHORA_BINARY=$(CURDIR)/$(BUILD_DIR)/glyphora GLYPHORA_ICON=$(CURDIR)/Glyphora.ico \
		FONTCONFIG_FILE=$(CURDIR)/tests/fonts/fonts.conf /usr/bin/python3 tests/e2e/screenshots.py docs
	FONTCONFIG_FILE=$(CURDIR)/tests/fonts/fonts.conf ./$(BUILD_DIR)/glyphora \
		--specimen $(BUILD_DIR)/specimen.pdf --text "$(SPECIMEN_SAMPLE)"
	pdftoppm -png -r 72 -f 1 -l 1 -singlefile $(BUILD_DIR)/specimen.pdf docs/specimen-page

# The benchmarks, printed as one table (docs/performance.md); the generated font families
# for the scaling runs are made once and kept in $(BENCH_DIR)/families.
bench:
	@scripts/ensure-packages.sh $(BENCH_PACKAGES)
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR) --target glyphora_bench
	/usr/bin/python3 bench/make_font_families.py $(BENCH_DIR)/families 1000 2000 5000 20000
	QT_QPA_PLATFORM=offscreen $(BENCH_DIR)/bench/glyphora_bench --scale-fonts=$(BENCH_DIR)/families

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(BENCH_DIR) $(FUZZ_DIR)
