#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built manual pages read as a German reader expects: no word broken by English hyphenation
# rules ("Jahre-splaner"), no "(siehe „…“)" pointing to a section the page does not have, and every
# key of the settings file described.
# Usage: check_manual_pages.sh MAN-FOLDER SETTINGS-HEADER
set -uo pipefail
man_dir=$1
settings_header=$2
failures=0
fail() {
  echo "FEHLER: $*"
  failures=$((failures + 1))
}
keys=$(grep -o '// keys\? "[^:]*' "$settings_header" | grep -o '"[A-Za-z]*"' | tr -d '"')
[ -n "$keys" ] || fail "keine Schlüssel in $settings_header"
for page in datolino datolino-cli; do
  source=$man_dir/$page.1
  [ -f "$source" ] || { fail "$source fehlt"; continue; }
  for width in 60 80 120; do
    text=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$source" 2>/dev/null)
    # groff marks a break it made inside a word with U+2010; a hyphen of the text stays "-".
    broken=$(grep -n '[[:alpha:]]‐$' <<<"$text")
    [ -z "$broken" ] || fail "man $page (Breite $width) trennt Wörter: $broken"
  done
  sections=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$source")
  while IFS= read -r target; do
    [ -z "$target" ] && continue
    grep -qxF -- "$target" <<<"$sections" || fail "man $page verweist auf „$target“, einen Abschnitt, den sie nicht hat"
  done < <(grep -o '(siehe „[^“]*“' "$source" | sed 's/^(siehe „//; s/“$//')
  for key in $keys; do
    grep -qx "\.B $key" "$source" || fail "man $page beschreibt den Schlüssel $key nicht"
  done
done
exit $((failures > 0))
