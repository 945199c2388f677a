# The README's commands: each one installs what it needs on a fresh Debian 12 machine first.
BUILD_DIR ?= build
CMAKE_FLAGS ?=

# What building and running the program needs.
RUN_PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev \
	libfontconfig-dev qt6-qpa-plugins fonts-liberation fonts-dejavu-core
# What the tests add: a headless X server, input and window tools, the accessibility bus and its
# Python bindings, a window manager and screenshots.
TEST_PACKAGES := $(RUN_PACKAGES) xvfb xauth xdotool x11-utils openbox dbus dbus-daemon \
	at-spi2-core python3 python3-gi gir1.2-atspi-2.0 imagemagick

.PHONY: all build run test deps test-deps clean

all: build

deps:
	@scripts/ensure-packages.sh $(RUN_PACKAGES)

test-deps:
	@scripts/ensure-packages.sh $(TEST_PACKAGES)

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

run: deps
	$(MAKE) build
	./$(BUILD_DIR)/glyphora

test: test-deps
	$(MAKE) build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

clean:
	rm -rf $(BUILD_DIR)
