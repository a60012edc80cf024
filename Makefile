# Set-up, build and test in one place. `make play` starts the game; `make test` runs every test;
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

.PHONY: play test deps test-deps configure build install uninstall deb bench format-check clean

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
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	bash scripts/format-check

deps:
	bash scripts/install-deps

test-deps:
	bash scripts/install-deps --test

install: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX))
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(INSTALL_TARGETS)
	bash packaging/install.sh $(BUILD_DIR)

# Removes what the last `make install` from this build put there.
uninstall:
	bash packaging/uninstall.sh $(BUILD_DIR)

# The Debian package of the install under /usr: $(BUILD_DIR)/ptpn98_VERSION_ARCH.deb.
deb: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(INSTALL_TARGETS)
	cd $(BUILD_DIR) && cpack -G DEB

bench: test-deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	for b in $(BUILD_DIR)/bin/*_bench; do $$b; done

clean:
	rm -rf build build-sanitize
