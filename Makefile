# The two commands a newcomer needs: `make run` and `make test`.
JOBS  ?= $(shell nproc)
ARGS  ?=
CMAKE_FLAGS ?=

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: run test build deps check-format test-main test-asan test-fuzz bench clean install uninstall deb

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# Runs the editor from an install tree in build/run, so it finds what an installed copy finds
# (the shipped menus, syntax files, help and man pages).
run: build
	cmake --install build --prefix $(CURDIR)/build/run > /dev/null
	build/run/bin/vorelix $(ARGS)

# Every test: the formatting of the C++ files, the main build, the sanitizer build of the
# Qt-free code, and bounded fuzz runs.
test: check-format test-main test-asan test-fuzz

check-format: deps
	@scripts/check-format

test-main: build
	ctest --test-dir build --output-on-failure -j $(JOBS) --timeout 600

test-asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_WITH_QT=OFF -DVX_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS) --timeout 900

test-fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_WITH_QT=OFF -DVX_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)
	ctest --test-dir build-fuzz --output-on-failure -j $(JOBS) --timeout 300

bench:
	@scripts/install-deps --bench
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCH=ON -DVX_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	bench/run build-bench

# Installs into $(DESTDIR)$(PREFIX) (default /usr/local); `make uninstall` removes exactly that.
install: deps
	cmake -S . -B build-install -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build build-install -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install build-install

uninstall:
	DESTDIR=$(DESTDIR) cmake --build build-install --target uninstall

# A Debian package (build-install/vorelix_<version>_<arch>.deb) depending on Debian's Qt runtime.
deb: deps
	cmake -S . -B build-install -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-install -j $(JOBS)
	cd build-install && cpack -G DEB

clean:
	rm -rf build build-asan build-fuzz build-bench build-install
