# Set-up, build, play and test. Every target installs what it needs first.
JOBS ?= $(shell nproc)

.PHONY: play test asan-test bench deps build build-asan clean

play: build
	./build/bin/tovarin

test: build
	ctest --preset default -j $(JOBS)

asan-test: build-asan
	ctest --preset asan -j $(JOBS)

bench: build
	./build/bin/tovarin-bench heap --objects 240 --frames 600 --awake

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset default > /dev/null
	cmake --build --preset default -j $(JOBS)

build-asan: deps
	cmake --preset asan > /dev/null
	cmake --build --preset asan -j $(JOBS)

clean:
	rm -rf build build-asan
