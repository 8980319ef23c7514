# Front door over CMake. `make run` builds the programs alone, quietly,
# installs them into the build tree and starts the clock (a first configure
# without the tests, whose packages it does not need); `make test` builds
# everything and runs every test.
#   make test SANITIZE=1   the same under AddressSanitizer and UBSan
#   make install PREFIX=/some/where

PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ifeq ($(SANITIZE),1)
BUILD ?= build-sanitize
CMAKE_FLAGS += -DVELORIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
# A report names where it came from; every report ends the program. Tests
# that preload libfaketime put it before the sanitizers' runtime, which
# AddressSanitizer accepts only when told to. Leaks of the libraries we use
# are in one suppressions file.
TEST_ENV = UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
           ASAN_OPTIONS=verify_asan_link_order=0 \
           LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp
else
BUILD ?= build
endif
ifneq ($(CI),)
CMAKE_FLAGS += -DVELORIN_WERROR=ON
endif

.PHONY: all deps configure build test bench install run fuzz clean

all: build

deps:
	@scripts/install-deps all

configure: deps
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	@scripts/clean-faketime-leftovers
	cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

bench: build
	scripts/run-benchmarks $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

run:
	@scripts/install-deps build
	@scripts/build-quietly $(BUILD) $(JOBS) -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	@scripts/run-clock $(BUILD)

FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVELORIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS) --target fuzz_all
	scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-sanitize build-fuzz
