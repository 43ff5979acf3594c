# Entry points: `make run` builds and starts the program in this terminal, `make window`
# in a desktop window, `make web` builds the page; `make test` builds and runs every test,
# including a build under AddressSanitizer and UBSan, the page build (wasm suites under
# node, the page in Debian's chromium) and the fuzz targets for 15 s each; `make fuzz`
# fuzzes for FUZZ_SECONDS; `make screenshots` writes the README's pictures.
ARGS ?=
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
BUILD ?= build
# Debian's emcc finds its JavaScript tools (acorn) in Debian's node modules.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
PAGE_TEST_MODULES := tests/web/node_modules/.package-lock.json

.PHONY: run window screenshots test deps-run deps-web deps-format deps-test build test-build \
        asan-build fuzz-build fuzz web web-build bench format format-check install uninstall deb

# Each target installs only the Debian packages it needs (scripts/install-deps.sh), and
# asks nothing of apt or sudo when none is missing.
deps-run deps-web deps-format deps-test: deps-%:
	@scripts/install-deps.sh $*

build: deps-run
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALTROVE_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

run: build
	./build/daltrove $(ARGS)

window: build
	./build/daltrove-window $(ARGS)

screenshots: build
	mkdir -p docs/screens
	./build/daltrove-screenshots docs/screens

# Installing what `make build` built under PREFIX (DESTDIR, when set, is put before it);
# install never builds, so that it can run as root without building as root. It records
# in $(BUILD)/install_record.txt the destination, each file with its checksum and the
# folders it made; uninstall takes away, for that DESTDIR and PREFIX only, the files still
# as installed and then those folders once empty (scripts/install.sh; BUILD names another
# build tree).
install uninstall: export DALTROVE_BUILD = $(BUILD)
install uninstall: export DALTROVE_PREFIX = $(PREFIX)
install uninstall: export DALTROVE_DESTDIR = $(DESTDIR)
install uninstall: export DALTROVE_PREFIX_GIVEN = $(if $(filter file,$(origin PREFIX)),,yes)
install uninstall:
	@scripts/install.sh $@

# Debian packages of the Release build: build/daltrove_<version>_amd64.deb and, for the
# window, build/daltrove-window_<version>_amd64.deb.
deb: build
	cd build && cpack -G DEB

test-build: deps-test
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDALTROVE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build-test -j $(JOBS)

asan-build: deps-test
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDALTROVE_WERROR=ON \
	  -DDALTROVE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)

# The fuzz targets alone (tests/fuzz), built with clang under ASan and UBSan.
fuzz-build: deps-test
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DDALTROVE_FUZZ=ON -DDALTROVE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

# Each fuzz target for FUZZ_SECONDS, all at once; then what each reached.
fuzz: fuzz-build
	DALTROVE_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir build-fuzz --output-on-failure -j 8 \
	  --timeout $$(($(FUZZ_SECONDS) + 120)); status=$$?; $(FUZZ_SUMMARY); exit $$status

# Per fuzz target of the last run: its last line (runs, cov:, ft:, exec/s).
FUZZ_SUMMARY = awk '/^[0-9]+\/[0-9]+ Testing: /{ name = $$3 } /DONE/{ print name ": " $$0 }' \
  build-fuzz/Testing/Temporary/LastTest.log

# The page, build-web/daltrove.html: one file with the wasm, the script and the font.
web: deps-web
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DDALTROVE_WERROR=ON
	$(EMSCRIPTEN_ENV) cmake --build build-web -j $(JOBS) --target daltrove_page

# The page and, in the same build, the suites in wasm and the browser tests' tools.
web-build: web $(PAGE_TEST_MODULES)
	$(EMSCRIPTEN_ENV) cmake --build build-web -j $(JOBS)

# The browser tests' one package, as the committed lock file pins it.
$(PAGE_TEST_MODULES): tests/web/package.json tests/web/package-lock.json
	npm ci --prefix tests/web --no-audit --no-fund

# The fuzz targets fuzz 15 s each, all at once, beside build-test's tests and niced, so
# that they take the time those leave idle; their lines come after those.
test: test-build asan-build web-build fuzz-build
	@echo "nice ctest --test-dir build-fuzz -j 8 (beside build-test's, into build-fuzz/ctest.log)"
	@nice -n 19 ctest --test-dir build-fuzz --output-on-failure -j 8 --timeout 120 \
	  > build-fuzz/ctest.log 2>&1 & fuzzing=$$!; \
	echo "ctest --test-dir build-test --output-on-failure -j $(JOBS)"; \
	ctest --test-dir build-test --output-on-failure -j $(JOBS); tested=$$?; \
	wait $$fuzzing; fuzzed=$$?; cat build-fuzz/ctest.log; $(FUZZ_SUMMARY); \
	[ $$tested -eq 0 ] && [ $$fuzzed -eq 0 ]
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	ctest --test-dir build-web --output-on-failure -j $(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check: deps-format
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# Benchmarks (not tests; CI runs none): a Release build with the micro-benchmarks, then
# the pseudo-terminal sessions of Daltrove and of Debian's dialog, printed as one table.
# The window host's idle rows run on Xvfb beside xterm; then the page in headless
# chromium, beside its baselines, as a second table. dialog, xterm, Debian's python3,
# ncurses-term (the xterm-16color entry), strace and valgrind (the counts per key) are
# installed here only, when missing.
BENCH_PACKAGES := dialog python3 xterm ncurses-term strace valgrind


bench: deps-test web $(PAGE_TEST_MODULES)
	@missing=$$(for p in $(BENCH_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	  sudo=; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	  echo "Installing for the benchmarks: $$missing"; \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALTROVE_TESTS=OFF \
	  -DDALTROVE_BENCH=ON -DDALTROVE_WERROR=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	/usr/bin/python3 bench/bench.py --ours build-bench/daltrove --floors build-bench/bench \
	  --micro build-bench/bench/toolkit_bench --window build-bench/daltrove-window \
	  --json build-bench/bench-results.json
	node bench/page_bench.mjs --page build-web/daltrove.html --native build-bench/daltrove \
	  --json build-bench/page-results.json
