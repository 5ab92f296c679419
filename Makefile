# Set-up, build, play and test. Every target installs what it needs first.
JOBS ?= $(shell nproc)

.PHONY: play test asan-test tsan-test bench deps build build-asan build-tsan clean

play: build
	./build/bin/tovarin

test: build
	ctest --preset default -j $(JOBS)

asan-test: build-asan
	ctest --preset asan -j $(JOBS)

# The tests that touch threads (the analytics worker, the ad networks' threads, the
# main-thread queue, the runner and the scenes that start them) under ThreadSanitizer; the
# preset's filter names the same ones.
TSAN_TARGETS = test-platform-analytics test-platform-ads test-platform-core test-platform-host test-game-ads \
               test-game-services test-scenes-game_play test-tools-autoplay tovarin-sim
tsan-test: build-tsan
	ctest --preset tsan -j $(JOBS)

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

build-tsan: deps
	cmake --preset tsan > /dev/null
	cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TARGETS)

clean:
	rm -rf build build-asan build-tsan
