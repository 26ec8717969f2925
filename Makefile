# The two commands a newcomer needs: `make test` and `make run`. Both install what is missing.
BUILD   := build
JOBS    := $(shell nproc)
XVFB    := xvfb-run -a -s "-screen 0 1280x1024x24"

.PHONY: all deps native win64 win32 win32-dist fuzz-build test run clean dist engine64 engine32

all: native win64 win32

deps:
	@sh scripts/install-deps.sh

native: deps
	cmake -S . -B $(BUILD)/native
	cmake --build $(BUILD)/native -j $(JOBS)

# The conversion engine (GDAL's gdal_translate.exe and its data) is built from Debian's sources once
# per machine into ~/.cache/imageconverttarv; $(BUILD)/engine-<arch> links to it.
engine64: deps
	sh engine/build-engine.sh x86_64 $(BUILD)/engine-x86_64

engine32: deps
	sh engine/build-engine.sh i686 $(BUILD)/engine-i686

win64: deps engine64
	cmake -S . -B $(BUILD)/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
		-DENGINE_DIR=$(CURDIR)/$(BUILD)/engine-x86_64
	cmake --build $(BUILD)/win64 -j $(JOBS)

# The 32-bit program cannot run here, but it must build warning-free every time.
win32: deps
	cmake -S . -B $(BUILD)/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DWITH_TESTS=OFF
	cmake --build $(BUILD)/win32 -j $(JOBS)

# The 32-bit tree with its engine, for the release only: the tests cannot run it here.
win32-dist: deps engine32
	cmake -S . -B $(BUILD)/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DWITH_TESTS=OFF \
		-DENGINE_DIR=$(CURDIR)/$(BUILD)/engine-i686
	cmake --build $(BUILD)/win32 -j $(JOBS)

# The converter's own readers under libFuzzer (clang), a tree of their own.
fuzz-build: deps
	cmake -S tests/fuzz -B $(BUILD)/fuzz -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD)/fuzz -j $(JOBS)

test: native win64 win32 fuzz-build
	ctest --test-dir $(BUILD)/native --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD)/fuzz --output-on-failure
	$(XVFB) ctest --test-dir $(BUILD)/win64 --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (10 minutes unless told); a finding is kept in
# $(BUILD)/fuzz/findings/<target>/ and the run prints the command that replays it.
FUZZ_SECONDS ?= 600
.PHONY: fuzz
fuzz: fuzz-build
	sh tests/fuzz/run-fuzzers.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

# Starts the program under Wine; without a display it says how to see the window instead.
run: win64
	@sh scripts/run-program.sh $(BUILD)/win64

clean:
	rm -rf $(BUILD)

# Benchmarks (bench/): the run (real conversions by the engine) and the folder scan against bare
# loops, one conversion at a time against two at once, the program's peak memory, the shipped
# script against the former one, the converter against Debian's gdal_translate and pdftoppm and its
# peak memory, on the x86_64 build under Wine. Takes about 16 minutes (RUNS=n for fewer runs); the
# figures go to BENCHMARKS.md.
.PHONY: bench
bench: win64
	$(XVFB) sh bench/run-benchmarks.sh $(BUILD)/win64

# The release: one zip per architecture in $(BUILD)/dist, each with the program, the conversion
# script and the user guide at its top level, checked once packed.
dist: win64 win32-dist
	sh release/make-zip.sh $(BUILD)/win64/program release/USER-GUIDE.txt x86_64-w64-mingw32-strip $(BUILD)/dist/ImageConvertTarv-x64.zip
	sh release/make-zip.sh $(BUILD)/win32/program release/USER-GUIDE.txt i686-w64-mingw32-strip $(BUILD)/dist/ImageConvertTarv-x86.zip
	sh tests/release/check-zip.sh $(BUILD)/dist/ImageConvertTarv-x64.zip x64
	sh tests/release/check-zip.sh $(BUILD)/dist/ImageConvertTarv-x86.zip x86
