#!/usr/bin/env bash
# Installs what is missing, builds Datolino and starts it with the example file.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDATOLINO_TESTS=OFF >/dev/null
cmake --build build/release --target datolino datolino-cli
exec build/release/bin/datolino "${@:-examples/beispiel.dbdat}"
