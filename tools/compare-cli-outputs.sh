#!/usr/bin/env bash
# compare-cli-outputs.sh REV_A [REV_B]
#
# Builds datolino-cli of two revisions (REV_B defaults to HEAD) in temporary git worktrees, runs
# every command of both over the example file, a few generated files and a file of awkward
# records, and compares stdout, stderr and the exit status of every run. Exits 1 when any run
# differs, 2 when a build fails; prints which runs differ. Nothing is stored between runs unless
# COMPARE_CACHE names a folder: the two programs are then kept there, by commit, for the next call.
#
# Environment: COMPARE_JOBS (parallel build jobs, default 2), COMPARE_KEEP=1 keeps the folder with
# the outputs for a look at the differences.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 || $1 == -h || $1 == --help ]]; then
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
rev_a=$(git -C "$repo" rev-parse --verify "$1^{commit}")
rev_b=$(git -C "$repo" rev-parse --verify "${2:-HEAD}^{commit}")
jobs=${COMPARE_JOBS:-2}

work=$(mktemp -d "${TMPDIR:-/tmp}/datolino-compare.XXXXXX")
worktrees=()
cleanup() {
    for wt in "${worktrees[@]}"; do git -C "$repo" worktree remove --force "$wt" >/dev/null 2>&1 || true; done
    if [[ ${COMPARE_KEEP:-0} == 1 ]]; then echo "Ausgaben bleiben in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

cache=${COMPARE_CACHE:-$work/programs}
mkdir -p "$cache"

# Builds the command-line program and the file generator of one commit into $cache/<commit>/.
build() {
    local rev=$1 out=$cache/$1
    if [[ -x $out/datolino-cli && -x $out/gendbdat ]]; then return 0; fi
    local src=$work/src-$rev bld=$work/build-$rev
    git -C "$repo" worktree add --detach --quiet "$src" "$rev"
    worktrees+=("$src")
    echo "Baue ${rev:0:10} ..." >&2
    if ! { cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDATOLINO_GUI=OFF \
               -DDATOLINO_TESTS=OFF -DDATOLINO_BENCH=OFF -DDATOLINO_FUZZ=OFF >"$work/cmake-$rev.log" 2>&1 &&
           cmake --build "$bld" -j "$jobs" --target datolino-cli gendbdat datolino_ferien_data \
               >"$work/build-$rev.log" 2>&1; }; then
        echo "Der Bau von ${rev:0:10} schlug fehl:" >&2
        tail -n 30 "$work/build-$rev.log" "$work/cmake-$rev.log" >&2 2>/dev/null || true
        exit 2
    fi
    mkdir -p "$out"
    cp "$bld/bin/datolino-cli" "$bld/bin/"Ferien*.dat "$out/"
    cp "$(find "$bld" -name gendbdat -type f -perm -u+x | head -n 1)" "$out/gendbdat"
    git -C "$repo" worktree remove --force "$src"
}

build "$rev_a"
build "$rev_b"

# --- Inputs: the same files for both programs, made by the generator of REV_A.
inputs=$work/inputs
mkdir -p "$inputs"
cp "$repo/examples/beispiel.dbdat" "$inputs/beispiel.dbdat"
declare -A password=([beispiel.dbdat]=Geheim42)
for spec in "300 1" "2000 4711" "20000 17"; do
    read -r count seed <<<"$spec"
    name=gen-$count-$seed.dbdat
    info=$("$cache/$rev_a/gendbdat" --records "$count" --seed "$seed" "$inputs/$name" 2>&1 >/dev/null)
    password[$name]=${info##*Passwort: }
done

# Records that the generator never writes: bad dates in every field that is read as a date, repeat
# kinds and steps out of range, month ends and 29 February, the first and last days, fields that
# are missing or hold text, a protected calendar. Fields: 2 kind, 3 date, 4/5 times, 10 subject,
# 11 note, 12 category, 15 done, 16 repeat, 17 step, 18 end, 22 place, 24 all day, 36 calendars,
# 37 end date.
record() {  # field=value ... -> one record line of 52 fields
    local -a f=()
    local i
    for ((i = 1; i <= 52; i++)); do f[i]=0; done
    f[3]='' f[4]='' f[5]='' f[10]='' f[11]='' f[12]='' f[18]='' f[22]='' f[36]='' f[37]=''
    for kv in "$@"; do f[${kv%%=*}]=${kv#*=}; done
    local line=${f[1]}
    for ((i = 2; i <= 52; i++)); do line+=$'\x01'${f[i]}; done
    printf '%s\r\n' "$line"
}
{
    printf 'Datolino Vergleichsdatei\r\n-@Mode:Kategorien\r\nArbeit~1\r\nprivat~2\r\n-@Mode:Verwaltung\r\n'
    printf 'Kalender=Familie\x02\x02\x020\x020\x02\x01Arbeit\x02\x02\x020\x020\x02\x01Privat\x02\x02\x021\x020\x0213nhdgdH\r\n'
    printf -- '-@Mode:Datensatz\r\n'
    record 3=01.01.2024 10=Neujahr 24=1
    record 3=31.01.2024 10='Monatsende' 16=3 17=1 24=1
    record 3=29.02.2008 10='Schaltjahr' 16=4 17=1 24=1
    record 3=29.02.2000 10='Schalttag alle 4' 16=4 17=4 24=1
    record 3=30.12.2023 10='Alle zwei Tage' 16=1 17=2 4=8:00 5=9:30 24=0
    record 3=05.03.2024 10='Zweiwöchig' 16=2 17=2 18=31.12.2025 4=17:00 5=18:00
    record 3=31.02.2010 10='Kein Datum' 36=Arbeit
    record 3=12.05.2024 10='Ende kaputt' 16=1 17=1 18=32.13.2024
    record 3=12.05.2024 10='Schritt null' 16=2 17=0 18=30.06.2024
    record 3=12.05.2024 10='Schritt negativ' 16=1 17=-3 18=20.05.2024
    record 3=12.05.2024 10='Art fünf' 16=5
    record 3=12.05.2024 10='Art minus eins' 16=-1
    record 3=12.05.2024 10='Art Text' 16=x
    record 3=12.05.2024 10='Art leer' 16=
    record 3=12.05.2024 10='Feld 6 Text' 6=abc 16=3 17=1
    record 2=1 3=01.06.2024 10='Aufgabe offen' 12=Arbeit 15=0 36=Arbeit
    record 2=1 3=02.06.2024 10='Aufgabe erledigt' 12=privat 15=1 36=Familie
    record 2=1 3='' 10='Aufgabe ohne Datum' 15=0
    record 2=1 3=1.6.2024 10='Aufgabe kurzes Datum' 15=1
    record 2=x 3=03.06.2024 10='Art ist Text'
    record 3=01.01.0001 10='Erster Tag' 16=4 17=1000 24=1
    record 3=31.12.9999 10='Letzter Tag' 24=1
    record 3=15.08.2024 10='Privat' 36=Privat 11=$'Zeile 1\x02\x02Zeile 3' 22='Ort; mit, Zeichen' 24=1
    record 3=15.08.2024 10='Privat und Arbeit' 36=Privat,Arbeit 37=17.08.2024 24=0 4=9:00 5=25:00
    record 3=16.08.2024 10='Leerzeichen im Kalender' '36=Privat, Arbeit'
    record 3=2024-08-16 10='ISO-Datum'
    record 3=' 1.01.2024' 10='Blank vorn'
    record 3=01.01.2024 10='Ende vor Beginn' 16=1 17=1 18=31.12.2023
    record 3=31.03.2024 10='Quartalsende' 16=3 17=3 18=31.12.2030
    record 3=31.01.2024 10='Jährlich 31.01. Schritt 32768' 16=4 17=32768
    record 3=01.01.2024 10='Täglich Schritt 40000' 16=1 17=40000
    printf '\r\n'
    printf 'a\x01b\r\n'
    record 3=10.10.2024 10='Ende Text' 16=1 17=1 18=bald 36=Familie
} >"$inputs/awkward.dbdat"
password[awkward.dbdat]=Geheim42

# Calendar names of a file: the first sub-field of every entry of its "Kalender=" line.
calendars_of() {
    grep -a -m1 '^Kalender=' "$1" | sed 's/^Kalender=//; s/\r$//' | tr '\001' '\n' | cut -d $'\002' -f1 | grep -v '^$' || true
}

# --- The runs: one line each, "stdin-file<TAB>arg<TAB>arg...".
runs=$work/runs.txt
: >"$runs"
add() { local IFS=$'\t'; printf '%s\n' "$*" >>"$runs"; }
years=(1 1899 1900 1999 2000 2023 2024 2025 2026 2100 9999)
for file in "$inputs"/*.dbdat; do
    name=$(basename "$file")
    pw=$work/pw-$name.txt
    printf '%s\n' "${password[$name]}" >"$pw"
    mapfile -t cals < <(calendars_of "$file")
    add - info "$file"
    for n in 0 1 2 3 7 15 20 30 31 32 33 299 1999 -1 99999999; do add - record "$file" "$n"; done
    # Calendar selections: all; none; each calendar alone; all of them; the protected one unlocked.
    selections=("" "--calendars|" "--calendars|$(IFS=,; echo "${cals[*]}")")
    for c in "${cals[@]}"; do selections+=("--calendars|$c"); done
    unlock_names=("${cals[@]}")
    for y in "${years[@]}"; do
        for sel in "${selections[@]}"; do
            IFS='|' read -r -a extra <<<"$sel"
            [[ -z $sel ]] && extra=()
            add - year "$file" "$y" "${extra[@]}"
        done
        for c in "${unlock_names[@]}"; do
            add "$pw" year "$file" "$y" --unlock "$c"
            add "$pw" year "$file" "$y" --unlock "$c" --calendars "$c"
        done
    done
    add - year "$file" 0
    add - year "$file" 10000
    for d in 01.01.2024 29.02.2024 15.08.2024 16.08.2024 31.12.2024 01.01.2025 12.05.2024 31.12.9999 01.01.0001 \
             13.12.2026 24.12.2026 31.02.2024 1.1.2024; do
        add - day "$file" "$d"
        add "$pw" day "$file" "$d" --unlock Privat
        for c in "${cals[@]}"; do add "$pw" day "$file" "$d" --unlock "$c"; done
    done
    categories=("" "--category|Arbeit" "--category|privat" "--category|*.* Alle" "--category|gibtsnicht")
    for cat in "${categories[@]}"; do
        IFS='|' read -r -a extra <<<"$cat"
        [[ -z $cat ]] && extra=()
        add - tasks "$file" "${extra[@]}"
        add - tasks "$file" --done "${extra[@]}"
        add - tasks "$file" --done --calendars "" "${extra[@]}"
        for c in "${cals[@]}"; do add "$pw" tasks "$file" --done --unlock "$c" "${extra[@]}"; done
    done
    for text in a Termin e 2024 . 01. "Zeile" "ä" "MEETING" "x"; do
        add - search "$file" "$text"
        add - search "$file" "$text" --done
        add - search "$file" "$text" --done --category Arbeit
        for c in "${cals[@]}"; do
            add - search "$file" "$text" --calendars "$c"
            add "$pw" search "$file" "$text" --done --unlock "$c"
        done
    done
    add - export-ics "$file"
    add - export-ics "$file" --calendars ""
    for c in "${cals[@]}"; do
        add - export-ics "$file" --calendars "$c"
        add "$pw" export-ics "$file" --unlock "$c"
        add "$pw" export-ics "$file" --unlock "$c" --calendars "$(IFS=,; echo "${cals[*]}")"
    done
done
for y in 1 1582 1583 1899 1900 2000 2024 2025 2026 2100 4099 9999 0 10000; do
    add - holidays "$y"
    for r in 0 1 5 9 16 17 -1; do add - holidays "$y" --region "$r"; done
done
for land in Deutschland Österreich Schweiz Frankreich; do
    for y in 1 2023 2024 2025 2026 2027 9999; do add - ferien "$land" "$y"; done
done
add - ferien Deutschland 2025 --dir "$work/nirgends"
add - nichtda
add -
add - year
add - record "$inputs/beispiel.dbdat" x
add - info "$work/nirgends.dbdat"

# --- Run both programs over every line, in a settings folder of their own.
run_all() {
    local rev=$1 out=$work/out-$1 i=0
    mkdir -p "$out"
    local home=$work/home-$rev
    mkdir -p "$home"
    while IFS= read -r line; do
        i=$((i + 1))
        IFS=$'\t' read -r -a parts <<<"$line"
        local stdin=${parts[0]}
        [[ $stdin == - ]] && stdin=/dev/null
        local status=0
        (cd "$work" && HOME=$home XDG_CONFIG_HOME=$home/.config LC_ALL=C.UTF-8 TZ=UTC \
            "$cache/$rev/datolino-cli" "${parts[@]:1}" <"$stdin" >"$out/$i.out" 2>"$out/$i.err") || status=$?
        echo "$status" >"$out/$i.status"
    done <"$runs"
}
echo "Führe $(wc -l <"$runs") Aufrufe je Programm aus ..." >&2
run_all "$rev_a"
run_all "$rev_b"

# --- Compare: one pass over both folders, then the runs behind the files that differ.
mapfile -t lines <"$runs"
mapfile -t differing < <(diff -rq "$work/out-$rev_a" "$work/out-$rev_b" 2>&1 |
                         sed -n 's|^Files .*/\([0-9]*\)\.[a-z]* and .* differ$|\1|p' | sort -n | uniq)
shown=0
for i in "${differing[@]}"; do
    printf 'UNTERSCHIED in: %s\n' "$(printf '%s' "${lines[i - 1]}" | tr '\t' ' ' | sed "s|$work/||g")"
    if [[ $shown -lt 5 ]]; then
        shown=$((shown + 1))
        for part in status err out; do
            diff "$work/out-$rev_a/$i.$part" "$work/out-$rev_b/$i.$part" | head -n 10 || true
        done
    fi
done

bytes=$(cat "$work/out-$rev_a"/*.out | wc -c)
echo "${rev_a:0:10} gegen ${rev_b:0:10}: ${#lines[@]} Aufrufe, $bytes Bytes Ausgabe, ${#differing[@]} mit Unterschied."
[[ ${#differing[@]} -eq 0 ]]
