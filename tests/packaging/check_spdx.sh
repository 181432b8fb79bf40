#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every build file of the source tree names the project's licence in its first line.
# Usage: check_spdx.sh SOURCE-FOLDER
set -uo pipefail
cd "$1" || exit 1
missing=0
while IFS= read -r -d '' file; do
  if [ "$(head -n 1 "$file")" != "# SPDX-License-Identifier: GPL-3.0-or-later" ]; then
    echo "ohne SPDX-Zeile: $file"
    missing=1
  fi
done < <(find . -path ./build -prune -o -path ./.git -prune -o -name CMakeLists.txt -print0)
exit "$missing"
