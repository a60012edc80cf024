# Set-up, build and test in one place. `make play` starts the game; `make test` runs every test.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DZ1O0_SANITIZE=ON -DZ1O0_HEAP_STRESS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
BUILD_DIR ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=Release
endif

.PHONY: play test deps test-deps configure build install bench format-check clean

play: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ptpn98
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
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cmake --install $(BUILD_DIR)

bench: test-deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DZ1O0_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	for b in $(BUILD_DIR)/bin/*_bench; do $$b; done

clean:
	rm -rf build build-sanitize
