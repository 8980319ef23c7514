#!/bin/sh
# The programs need only the build packages: the Debian packages that
# scripts/install-deps installs for `make run` are the Build-Depends of
# debian/control that are not marked <!nocheck>, and a configuration
# without the tests (BUILD_TESTING=OFF) finds neither GoogleTest, Google
# Benchmark nor libfaketime and builds no test or benchmark with `all`.
#   build_packages_test.sh SOURCE_DIR
set -u
src=$1
tmp=$(mktemp -d /tmp/velorin-build-packages-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# install-deps' list of the build packages, as it sets it.
eval "$(sed -n '/^BUILD="/,/"$/p' "$src/scripts/install-deps")"
build=$(printf '%s\n' $BUILD | sort -u)
# Build-Depends, each with or without the nocheck profile.
deps=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/debian/control" | sed '$d' |
       sed 's/^Build-Depends://' | tr ',' '\n' | sed 's/^ *//; s/ *$//; /^$/d')
plain=$(printf '%s\n' "$deps" | grep -v '<!nocheck>' | sed 's/ .*//' | grep -v '^debhelper-compat' | sort -u)
for p in $plain; do
  printf '%s\n' "$build" | grep -qx "$p" || fail "$p is a Build-Depends for the programs but not in install-deps' build list"
done
# make and g++ come with Debian's build-essential.
for p in $build; do
  case $p in make|g++) continue ;; esac
  printf '%s\n' "$plain" | grep -qx "$p" ||
    fail "$p is in install-deps' build list but not an unconditional Build-Depends"
done
for p in googletest libgtest-dev libbenchmark-dev faketime; do
  printf '%s\n' "$build" | grep -qx "$p" && fail "$p, needed only by the tests, is in the build list"
  printf '%s\n' "$deps" | grep -q "^$p <!nocheck>$" || fail "$p is not marked <!nocheck>"
done

# Configured as if the tests' packages were not installed.
if ! cmake -S "$src" -B "$tmp/b" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
     -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DVELORIN_LIBFAKETIME=VELORIN_LIBFAKETIME-NOTFOUND \
     >"$tmp/configure.log" 2>&1; then
  fail "configuring without the tests' packages: $(tail -n 20 "$tmp/configure.log")"
else
  # The targets that `all` builds, folder by folder.
  built=$(grep -E '^[A-Za-z0-9_./-]*/all: [A-Za-z0-9_./-]*CMakeFiles/[A-Za-z0-9_]+\.dir/all$' \
            "$tmp/b/CMakeFiles/Makefile2" | grep -v '^[^:]*CMakeFiles' |
          sed 's|.*CMakeFiles/\([A-Za-z0-9_]*\)\.dir/all$|\1|' | sort -u)
  for t in velorin cubiprep rotula table_lbr; do
    printf '%s\n' "$built" | grep -qx "$t" || fail "all does not build $t: $built"
  done
  tests=$(printf '%s\n' "$built" | grep -E '_tests?$|_test_|^bench_|_bench$')
  [ -z "$tests" ] || fail "all builds tests without BUILD_TESTING: $(echo $tests)"
fi
if [ $failures -eq 0 ]; then echo PASS; else echo "$failures failed"; exit 1; fi
