#!/usr/bin/python3
"""The days off of `datolino-cli holidays YEAR --region N` against the `holidays` package of
Debian (python3-holidays 0.10.1) for 1991-2022 and all 16 regions, and for 2023-2030 against
the package plus the changes it is too old to know.

Usage: test_holidays_library.py PATH/TO/datolino-cli
Run it with Debian's own /usr/bin/python3: the package is installed for that interpreter.
"""

import concurrent.futures
import datetime
import os
import subprocess
import sys
import tempfile

try:
    import holidays
except ImportError:
    sys.exit("python3-holidays fehlt (scripts/setup-deps.sh installiert es)")

# Region numbers of the "Bundesland" setting; the package names them by their ISO 3166-2 codes.
REGIONS = ["BW", "BY", "BE", "BB", "HB", "HH", "HE", "MV", "NI", "NW", "RP", "SL", "SN", "ST", "SH", "TH"]

# Sundays either way: the package has them for Brandenburg only, Datolino for every region.
SUNDAYS = {"Ostersonntag", "Pfingstsonntag"}

# What changed after the package was made: (date, region) pairs that became days off.
LATER_CHANGES = [
    *[(datetime.date(year, 3, 8), "MV") for year in range(2023, 2031)],  # Frauentag in MV since 2023
    (datetime.date(2025, 5, 8), "BE"),  # Tag der Befreiung, 80th anniversary, Berlin only
]

# Where the package and the law differ (the law wins): none for its version 0.10.1.
EXEMPTIONS = {}


def datolino_days_off(cli, year, region, env):
    out = subprocess.run([cli, "holidays", str(year), "--region", str(region)], env=env,
                         check=True, capture_output=True, text=True).stdout
    days = {}
    for line in out.splitlines():
        date, kind, name, _regional, day_off = line.split("\t")
        if day_off == "1" and name not in SUNDAYS:
            assert kind == "P", line
            d, m, y = map(int, date.split("."))
            days[datetime.date(y, m, d)] = name
    return days


def library_days_off(year, code):
    days = {d: name for d, name in holidays.Germany(years=year, prov=code).items() if name not in SUNDAYS}
    for d, region in LATER_CHANGES:
        if d.year == year and region == code:
            days[d] = "(später beschlossen)"
    for (d, region), expected in EXEMPTIONS.items():
        if d.year == year and region == code:
            if expected:
                days[d] = "(Ausnahme)"
            else:
                days.pop(d, None)
    return days


def main():
    cli = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory() as config:
        # No settings of the user's: every call names its region anyway.
        env = dict(os.environ, XDG_CONFIG_HOME=config)
        runs = [(year, region) for year in range(1991, 2031) for region in range(len(REGIONS))]
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
            answers = pool.map(lambda run: datolino_days_off(cli, *run, env), runs)
            for (year, region), ours in zip(runs, answers):
                code = REGIONS[region]
                theirs = library_days_off(year, code)
                for d in sorted(set(ours) | set(theirs)):
                    if (d in ours) != (d in theirs):
                        problems.append(f"{d:%d.%m.%Y} {code} ({region}): Datolino {ours.get(d, '-')}, "
                                        f"Bibliothek {theirs.get(d, '-')}")
    for p in problems:
        print(p)
    if problems:
        sys.exit(f"{len(problems)} Abweichungen")
    print("1991-2030, 16 Regionen: gleiche freie Tage")


if __name__ == "__main__":
    main()
