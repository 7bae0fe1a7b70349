# make run    build, then run the saver full screen under Wine (32-bit where the machine runs it)
# make test   build, then run every suite: native, and Windows and end-to-end under Wine for
#             each architecture this machine runs (x86 and x86-64, or x86-64 alone)
# make shot   build, then render a sample still of the clock into build/shot/clock.jpg
# make bench  build, then run the renderer benchmark and the control's for each architecture
.PHONY: all bootstrap build native win win64 test run shot bench clean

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

build: win win64

test: build
	scripts/run-tests

run: build
	scripts/run-saver

shot: build
	scripts/run-shot

bench: build
	scripts/run-bench

clean:
	rm -rf build/native build/win build/win64 build/movie build/wineprefix build/wineprefix64
