# make test: install what the build needs, build, run every test.
# make run:  the same set-up and build, then start the program.
# ./pelko test and ./pelko run do the same on a machine that has no make yet.
# make install [PREFIX=/usr/local] [DESTDIR=...], make uninstall: the
#            program, its launcher, menu entry, icons, file type and manual
#            pages; uninstall removes what the last install listed.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

# Debian packages the build and the tests need. Keep it on one line: ./pelko
# reads it before make is installed.
PACKAGES = cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-vlgothic libsdl2-dev xvfb libx11-dev libxtst-dev desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin chromium weston openbox

PREFIX     ?= /usr/local

.PHONY: all deps configure build test run clean install uninstall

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

# A build that is configured already is only brought up to date: no
# packages are installed for it (which would need root).
install:
	@test -f $(BUILD)/build.ninja || $(MAKE) configure
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	cmake --build $(BUILD) --target uninstall

clean:
	rm -rf $(BUILD)
