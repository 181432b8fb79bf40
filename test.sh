#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: first under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the core and command-line tests under ThreadSanitizer, then the
# fuzz targets over their corpora, then the Debian package, then the plain build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDATOLINO_SANITIZE=ON -DDATOLINO_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

# The core and command-line tests under ThreadSanitizer: the passes that split over both cores.
# Their tests lower the split figures, so small files take those paths; the GUI has no threads.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDATOLINO_TSAN=ON -DDATOLINO_GUI=OFF \
  -DDATOLINO_WERROR=ON >/dev/null
cmake --build build/tsan -j "$jobs" --target core_tests datolino-cli
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L core

if [ -f fuzz/run-corpora.sh ]; then
  fuzz/run-corpora.sh build/fuzz
fi

# The Debian package from its own release folder, checked with lintian, appstreamcli and
# desktop-file-validate and run unpacked; before the plain build, whose ctest summary ends the output.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DDATOLINO_TESTS=OFF -DDATOLINO_WERROR=ON >/dev/null
cmake --build build/package -j "$jobs" --target package
tests/packaging/check_package.sh build/package/datolino_*_amd64.deb

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDATOLINO_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
