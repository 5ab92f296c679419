# Set-up, build, play and test. Every target installs what it needs first.
JOBS ?= $(shell nproc)

# The monkey: MONKEY_SEEDS seeds from MONKEY_FIRST, MONKEY_MINUTES minutes of play each.
MONKEY_SEEDS ?= 8
MONKEY_MINUTES ?= 10
MONKEY_FIRST ?= 1

# A build dir configured with another generator (Makefiles, before the presets named
# Ninja) cannot be configured again: such a dir is made afresh.
define fresh_generator
	@if [ -f $(1)/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' $(1)/CMakeCache.txt; then \
	  echo "$(1) was made with another generator: building it afresh"; rm -rf $(1); fi
endef

.PHONY: monkey play test levels levels-check scaling asan-test tsan-test fuzz bench deps build build-asan build-tsan build-fuzz clean web web-deps web-play web-test

play: build
	./build/bin/tovarin

test: build
	ctest --preset default -j $(JOBS)

# Draws levels 31 to 200 afresh with LEVEL_SEED, proves each at a human pace, writes them
# into content/ and redraws the curve in docs/ (about 5 minutes).
LEVEL_SEED ?= 1
levels: build
	./build/bin/tovarin-levels --seed $(LEVEL_SEED) --report docs/level-curve.jsonl
	python3 scripts/plot_level_curve.py docs/level-curve.jsonl docs/level-curve.svg

# Every shipped level proven at a human pace, four at a time (a few minutes; not in `test`).
levels-check: build
	JOBS=4 ./scripts/check_levels.sh build

asan-test: build-asan
	ctest --preset asan -j $(JOBS)

# The tests that touch threads (the analytics worker, the ad networks' threads, the push
# hub and its inbox watcher, the reminders' D-Bus thread, the main-thread queue, the runner
# and the scenes that start them) under ThreadSanitizer; the preset's filter names the same ones.
TSAN_TARGETS = test-platform-analytics test-platform-ads test-platform-core test-platform-host test-platform-runner \
               test-platform-messaging test-platform-notifications test-game-ads \
               test-game-services test-scenes-game_play test-tools-autoplay tovarin-sim
tsan-test: build-tsan
	ctest --preset tsan -j $(JOBS)

monkey: build
	python3 scripts/monkey.py --sim build/bin/tovarin-sim --seeds $(MONKEY_SEEDS) --first $(MONKEY_FIRST) \
	  --minutes $(MONKEY_MINUTES) --jobs $(shell n=$(JOBS); [ $$n -gt 8 ] && n=8; echo $$n)

# The headless frame against the number of pairs: docs/perf-scaling.jsonl and .png.
scaling: build
	./scripts/install-deps.sh --plots
	/usr/bin/python3 scripts/plot_scaling.py run build/bin/tovarin-bench docs/perf-scaling.jsonl
	/usr/bin/python3 scripts/plot_scaling.py plot docs/perf-scaling.jsonl docs/perf-scaling.png

bench: build
	./build/bin/tovarin-bench heap --objects 240 --frames 600 --awake

deps:
	./scripts/install-deps.sh

build: deps
	$(call fresh_generator,build)
	cmake --preset default > /dev/null
	cmake --build --preset default -j $(JOBS)

build-asan: deps
	$(call fresh_generator,build-asan)
	cmake --preset asan > /dev/null
	cmake --build --preset asan -j $(JOBS)

# Each fuzzer for FUZZ_SECONDS over its stored inputs (fuzz/corpus/NAME, read only), its
# scratch files in memory where /dev/shm exists; what it adds goes to build-fuzz/corpus/NAME,
# crashes to build-fuzz/crashes/. Not part of `make test`: the stored inputs run there as
# regression cases (tests/tools/fuzz).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = content runner prefs inbox reminders
fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$t build-fuzz/crashes; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  TMPDIR=$$(test -d /dev/shm && echo /dev/shm || echo /tmp) ./build-fuzz/bin/fuzz-$$t -max_total_time=$(FUZZ_SECONDS) -timeout=30 -rss_limit_mb=4096 -max_len=65536 \
	    -artifact_prefix=build-fuzz/crashes/$$t- -print_final_stats=1 build-fuzz/corpus/$$t fuzz/corpus/$$t \
	    2> build-fuzz/fuzz-$$t.log || { tail -40 build-fuzz/fuzz-$$t.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" build-fuzz/fuzz-$$t.log; \
	done

build-fuzz:
	./scripts/install-deps.sh --fuzz
	$(call fresh_generator,build-fuzz)
	cmake --preset fuzz > /dev/null
	cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz-,$(FUZZ_TARGETS))

build-tsan: deps
	$(call fresh_generator,build-tsan)
	cmake --preset tsan > /dev/null
	cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TARGETS)

# The browser build: emscripten and the libraries built from Debian's sources (cached under
# ~/.cache/tovarin-web), the page in build-web/bin.
web-deps:
	./scripts/install-deps.sh --web

web: web-deps
	$(call fresh_generator,build-web)
	@# New library builds (another prefix) start from a fresh cache: it remembers their paths.
	prefix=$$(JOBS=$(JOBS) ./scripts/build-web-deps.sh) && \
	  if grep -qsx "TOVARIN_WEB_DEPS:PATH=$$prefix" build-web/CMakeCache.txt; then fresh=; else fresh=--fresh; fi && \
	  cmake --preset web $$fresh -DTOVARIN_WEB_DEPS="$$prefix" > /dev/null
	cmake --build --preset web -j $(JOBS)

# make web-play PORT=9000 serves on another port.
PORT ?= 8080
web-play: web
	node scripts/serve-web.mjs build-web/bin $(PORT)

web-test: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/run.mjs build-web/bin

clean:
	rm -rf build build-asan build-tsan build-fuzz build-web
