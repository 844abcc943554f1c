# make test: install what the build needs, build, run every test.
# make run:  start the program (it comes with the program's main).
# make install [PREFIX=/usr/local] [DESTDIR=...], make uninstall: the
#            program, its launcher, menu entry, icons, file type and manual
#            pages; uninstall removes what the last install listed.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

# Debian packages the build and the tests need.
PACKAGES = cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-vlgothic libsdl2-dev xvfb libx11-dev libxtst-dev desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin chromium

PREFIX     ?= /usr/local

.PHONY: all deps configure build test run clean install uninstall

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" \
			|| missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "installing:$$missing"; \
		export DEBIAN_FRONTEND=noninteractive; \
		apt-get update -qq && apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	@echo "The program's entry point is not built yet; only 'make test' works for now." >&2
	@exit 1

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
