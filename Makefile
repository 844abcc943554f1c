# make test: install what the build needs, build, run every test.
# make run:  the same set-up and build, then start the program.
# ./pelko test and ./pelko run do the same on a machine that has no make yet.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

# Debian packages the build and the tests need. Keep it on one line: ./pelko
# reads it before make is installed.
PACKAGES = cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-vlgothic libsdl2-dev xvfb libx11-dev libxtst-dev

.PHONY: all deps configure build test run clean

all: build

deps:
	@./pelko deps $(PACKAGES)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	@BUILD=$(BUILD) exec ./pelko start

clean:
	rm -rf $(BUILD)
