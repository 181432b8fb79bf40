#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of datolino-cli, run as bash-completion runs it, against the built program.
# Usage: completion_test.sh COMPLETION-FILE PROGRAM-FOLDER
set -uo pipefail
framework=/usr/share/bash-completion/bash_completion
if [ ! -f "$framework" ]; then
  echo "bash-completion fehlt ($framework)"
  exit 77
fi
# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1090
source "$1"
PATH="$(cd "$2" && pwd):$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/ordner"
touch "$work/termine.dbdat" "$work/kalender.ics" "$work/notiz.txt"
cd "$work" || exit 1

# The candidates for the command line given as its words (the last one is completed), one a line, sorted.
candidates() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _datolino_cli datolino-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

failures=0
expect() {
  local want=$1
  shift
  local got
  got=$(candidates "$@" | paste -sd ' ')
  if [ "$got" != "$want" ]; then
    echo "FEHLER: datolino-cli ${*:2}|  erwartet „$want“, bekommen „$got“"
    failures=$((failures + 1))
  fi
}

expect "agenda day export-ics ferien holidays info planner record search tasks year" datolino-cli ""
expect "ferien" datolino-cli fe
expect "--help --version" datolino-cli --
expect "Deutschland Schweiz Österreich" datolino-cli ferien ""
expect "Österreich" datolino-cli ferien Ö
expect "" datolino-cli ferien Schweiz ""
expect "ordner" datolino-cli ferien Schweiz 2025 --dir ""
expect "kalender.ics ordner termine.dbdat" datolino-cli year ""
expect "" datolino-cli year termine.dbdat ""
expect "--allow-http --calendars --category --done --help --offline --unlock --user" datolino-cli tasks termine.dbdat --
expect "kalender.ics ordner termine.dbdat" datolino-cli year --user anna ""
expect "--days" datolino-cli agenda termine.dbdat --d
expect "" datolino-cli agenda termine.dbdat --from ""
# A value of an option is no positional argument; after "--" everything is.
expect "" datolino-cli search termine.dbdat --category Arbeit ""
expect "kalender.ics ordner termine.dbdat" datolino-cli search --category Arbeit ""
expect "" datolino-cli search -- --x ""
expect "" datolino-cli unbekannt ""

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "Vervollständigung: alle Fälle richtig"
