# make run    build, then run the saver full screen under Wine (32-bit where the machine runs it)
# make test   build, then run every suite: native, and Windows and end-to-end under Wine for
#             each architecture this machine runs (x86 and x86-64, or x86-64 alone)
# make shot   build, then render a sample still of the clock into build/shot/clock.jpg
# make bench  build, then run the renderer benchmark and the control's for each architecture
# make soak   build, then play the clock in the control for SOAK_MINUTES (default 60) under
#             Wine for each architecture, sampling its memory, objects, handles and CPU
# make setup  build/quorlin-setup.exe, the Windows setup program (part of make build)
# make fuzz   build the fuzz targets with clang, then run each FUZZ_SECONDS (default 60)
# make test-asan  the native suites built with AddressSanitizer and UBSan, and run
.PHONY: all bootstrap bootstrap-fuzz build native win win64 setup test test-asan run shot bench soak fuzz clean

all: build

bootstrap:
	@scripts/bootstrap --check || scripts/bootstrap

native: bootstrap
	cmake --preset native
	cmake --build --preset native

win: native
	cmake --preset win
	cmake --build --preset win

win64: native
	cmake --preset win64
	cmake --build --preset win64

# The setup program carries both modules; its x86-64 build of the same script is for
# 64-bit Windows only (and the tests on machines that run no 32-bit code).
SETUP_DEFINES = -DSCR32=$(CURDIR)/build/win/quorlin.scr -DSCR64=$(CURDIR)/build/win64/quorlin.scr
setup: win win64
	makensis -V2 $(SETUP_DEFINES) -DOUTFILE=$(CURDIR)/build/quorlin-setup.exe installer/quorlin.nsi
	makensis -V2 $(SETUP_DEFINES) -DTARGET_AMD64 -DOUTFILE=$(CURDIR)/build/quorlin-setup-x64.exe installer/quorlin.nsi

build: win win64 setup

test: build
	scripts/run-tests

# Separate from make test: on a 2-core machine its build alone outlasts the native build.
test-asan: bootstrap
	cmake --preset asan
	cmake --build --preset asan
	ctest --test-dir build/asan --output-on-failure --timeout 600 -j 2

run: build
	scripts/run-saver

shot: build
	scripts/run-shot

bench: build
	scripts/run-bench

soak: build
	SOAK_MINUTES=$(or $(SOAK_MINUTES),60) scripts/run-soak

# The seeds and the dictionary are written again from our SWF writer before each run; the
# corpora that the runs grow and the crash files stay under build/fuzz.
FUZZ_SECONDS ?= 60
FUZZ_FORMS = saver/resources/TConfigForm.txt saver/resources/TScrnFrm.txt
bootstrap-fuzz:
	@scripts/bootstrap --fuzz --check || scripts/bootstrap --fuzz

fuzz: bootstrap-fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	build/fuzz/fuzzseeds tests/fuzz $(FUZZ_FORMS)
	scripts/run-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build/native build/win build/win64 build/movie build/asan build/fuzz build/wineprefix* build/quorlin-setup*.exe
