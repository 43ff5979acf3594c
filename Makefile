# Entry points: `make run` builds and starts the program, `make test` builds and runs
# every test, including a build under AddressSanitizer and UBSan.
ARGS ?=
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test deps build test-build asan-build bench format

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALTROVE_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

run: build
	./build/daltrove $(ARGS)

test-build: deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDALTROVE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build-test -j $(JOBS)

asan-build: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDALTROVE_WERROR=ON \
	  -DDALTROVE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)

test: test-build asan-build
	ctest --test-dir build-test --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
