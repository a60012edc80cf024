# Set-up, build and test in one place. `make play` starts the game; `make test` runs every test
# but the package test (label "package"), which `make test-package` runs;
# `make install`, `make uninstall` and `make deb` install the game or package it.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DZ1O0_SANITIZE=ON -DZ1O0_HEAP_STRESS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
BUILD_DIR ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=Release
endif

.PHONY: play test test-package deps test-deps configure build install uninstall deb bench format-check clean web serve-web web-deps

# What the install is made of: the game (with its desktop icons), the headless runner, the crash
# box helper and the message library; nothing else is built for it.
INSTALL_TARGETS = ptpn98 ptpn98-headless ptpn98-crashbox z1o0_errmsg

play: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ptpn98 ptpn98-headless
	./$(BUILD_DIR)/bin/ptpn98

test: test-deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE '^package$$'
	bash scripts/format-check

# The Debian package made from a release build of its own, installed with apt-get and started
# in a real window, then removed: the tests labelled "package". It needs root or password-less
# sudo (it is skipped without) and no ptpn98 installed already.
test-package: test-deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS) --target send_delete_window
	cd $(BUILD_DIR) && ctest --output-on-failure -L '^package$$'

deps:
	bash scripts/install-deps

test-deps:
	bash scripts/install-deps --test

install: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX)) \
	  -DCMAKE_INSTALL_BINDIR=bin
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(INSTALL_TARGETS)
	bash packaging/install.sh $(BUILD_DIR)

# Removes what the last `make install` from this build put there.
uninstall:
	bash packaging/uninstall.sh $(BUILD_DIR)

# The Debian package of the install under /usr, the programs in /usr/games:
# $(BUILD_DIR)/ptpn98_VERSION-REVISION_ARCH.deb. DEB_MAINTAINER="Name <address>" (a make or
# environment variable) is its Maintainer; without it the package names a placeholder.
export DEB_MAINTAINER
deb:
	bash scripts/install-deps --deb
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games $(if $(DEB_MAINTAINER),,-UPTPN98_DEB_MAINTAINER)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(INSTALL_TARGETS)
	cd $(BUILD_DIR) && cpack -G DEB

# Without a display the Qt benchmark runs on Qt's offscreen platform.
bench: test-deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${QT_QPA_PLATFORM:-}" ]; then export QT_QPA_PLATFORM=offscreen; fi; \
	home=$$(mktemp -d); export HOME=$$home XDG_CONFIG_HOME=$$home/.config Z1O0_REGISTRY=$$home/registry; \
	status=0; for b in $(BUILD_DIR)/bin/*_bench; do $$b || { echo "bench: $$b failed" >&2; status=1; }; done; \
	rm -rf "$$home"; exit $$status

# The same loops in Matrix Brandy and yabasic beside ours, interleaved: a table of medians and
# the ratio to the fastest of them (bench/peers/run.sh says how each figure is taken).
.PHONY: bench-peers
PEER_BENCHES = $(filter $(basename $(notdir $(wildcard bench/*.cpp))),game_delay_bench qt_calibration_bench screen_bench)
bench-peers: test-deps
	bash scripts/install-deps --bench
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PEER_BENCHES)
	bash bench/peers/run.sh $(BUILD_DIR)

# The statement loops natively and in the page, side by side (bench/web/run.sh): a table of
# medians and the page's time over the native one.
.PHONY: bench-web
bench-web: test-deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS) --target statement_loops
	bash scripts/build-freetype-web $(WEB_DIR)
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DFREETYPE_LIBRARY=$(WEB_FREETYPE)/lib/libfreetype.a -DFREETYPE_INCLUDE_DIRS=$(WEB_FREETYPE)/include/freetype2
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS) --target z1o0-statement-loops ptpn98_site
	bash bench/web/run.sh $(BUILD_DIR) $(WEB_DIR)

clean:
	rm -rf build build-sanitize

# The game in a browser tab: build-web/site/ holds the page and its files as a host serves them
# (scripts/make-web-site); build-web/ itself is the build. FreeType is
# built with emcc from the Debian source into build-web/freetype once. `make serve-web` serves
# the deploy folder, on this machine only unless WEB_HOST says otherwise.
WEB_DIR ?= build-web
WEB_PORT ?= 8098
WEB_HOST ?= 127.0.0.1
WEB_FREETYPE = $(abspath $(WEB_DIR))/freetype/install

web-deps:
	bash scripts/install-deps --web

web: web-deps
	bash scripts/build-freetype-web $(WEB_DIR)
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DFREETYPE_LIBRARY=$(WEB_FREETYPE)/lib/libfreetype.a -DFREETYPE_INCLUDE_DIRS=$(WEB_FREETYPE)/include/freetype2
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS) --target ptpn98 ptpn98_site
	@echo "web: the deploy folder is $(WEB_DIR)/site; make serve-web serves it"

# Serves the deploy folder alone; WEB_HOST=0.0.0.0 reaches it from other machines.
serve-web:
	python3 scripts/serve-web $(WEB_DIR)/site --host $(WEB_HOST) --port $(WEB_PORT)
