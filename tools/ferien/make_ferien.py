#!/usr/bin/env python3
"""Writes the school-holiday files FerienD.dat, FerienA.dat and FerienCH.dat from OpenHolidays data.

    make_ferien.py SOURCE OUT

SOURCE is a folder with the subfolders de/, at/ and ch/ as they stand in src/<cc>/ of the
OpenHolidays data set (github.com/openpotato/openholidaysapi.data): holidays.school*.csv,
subdivisions.csv and, where a country has school types, groups.csv. OUT receives the three files.
What is chosen and why is told in README.md beside this script. Standard library only.
"""

import csv
import datetime
import io
import re
import sys
from pathlib import Path

INFO = "Schulferien: OpenHolidays API (openholidaysapi.org), ODbL 1.0"
CAPTION_KEY = "Ferien"

# School types whose dates count where a region has several (groups.csv, German name).
GENERAL_GROUPS = {"Allgemeinbildende Schulen", "Volksschulen"}
# Comment words that mark the variant to take where rows of one region differ only by comment:
# general schools, and the German-speaking part of a bilingual canton.
GENERAL_COMMENT_WORDS = ("Volksschul", "primaires", "deutschsprachig")


def _de_frühjahr(region, start, names_by_year):
    # Bavaria's "Frühjahrsferien" are its February break beside Easter holidays; Hamburg's are
    # its spring break instead of Easter holidays.
    return 0 if "Osterferien" in names_by_year.get((region, start.year), ()) else 1


def _ch_winter(region, start, names_by_year):
    # "Winter(ferien)" means the Christmas break in some cantons and the February break in others.
    return 4 if start.month in (11, 12) else 0


class Country:
    def __init__(self, folder, file_name, captions, columns, region_category):
        self.folder = folder
        self.file_name = file_name
        self.captions = captions
        self.columns = columns  # German period name -> column index, or a function for the ambiguous ones
        self.region_category = region_category


COUNTRIES = [
    Country("de", "FerienD.dat",
            ["Winter", "Ostern/Frühjahr", "Pfingsten", "Sommer", "Herbst", "Weihnachten"],
            {"Winterferien": 0, "Halbjahresferien": 0, "Fastnachtsferien": 0, "Frühjahrsferien": _de_frühjahr,
             "Osterferien": 1, "Pfingstferien": 2, "Sommerferien": 3, "Herbstferien": 4, "Weihnachtsferien": 5},
            "Bundesland"),
    Country("at", "FerienA.dat",
            ["Semester", "Ostern", "Pfingsten", "Sommer", "Herbst", "Weihnachten"],
            {"Semesterferien": 0, "Osterferien": 1, "Pfingstferien": 2, "Sommerferien": 3, "Herbstferien": 4,
             "Weihnachtsferien": 5},
            "Bundesland"),
    Country("ch", "FerienCH.dat",
            ["Sport/Winter", "Frühling", "Sommer", "Herbst", "Weihnachten/Winter"],
            {"Sport": 0, "Sportferien": 0, "Fasnachtsferien": 0, "Februarferien": 0, "Februarwoche": 0,
             "Frühling": 1, "Frühlingsferien": 1, "Ostern": 1, "Osterferien": 1, "Osternferien": 1,
             "Sommer": 2, "Sommerferien": 2, "Herbst": 3, "Herbstferien": 3,
             "Weihnachtsferien": 4, "Weihnachtsferien und Neujahr": 4,
             "Winter": _ch_winter, "Winterferien": _ch_winter},
            "Kanton"),
]


class Report:
    """Collects what the converter had to skip or decide, for stderr."""

    def __init__(self):
        self.lines = []

    def warn(self, text):
        if text not in self.lines:  # a row naming several regions is read once per region
            self.lines.append(text)


def read_csv(path):
    text = path.read_text(encoding="utf-8-sig")
    rows = []
    reader = csv.reader(io.StringIO(text), delimiter=";", quoting=csv.QUOTE_NONE)
    header = next(reader, None) or []
    for number, fields in enumerate(reader, start=2):
        if not any(f.strip() for f in fields):
            continue
        row = {name: (fields[i] if i < len(fields) else "") for i, name in enumerate(header)}
        row["_where"] = f"{path.parent.name}/{path.name}:{number}"
        rows.append(row)
    return rows


def tagged(text):
    """'DE Sommerferien,EN Summer' -> {'DE': 'Sommerferien', 'EN': 'Summer'}; %2C is a comma."""
    parts = {}
    for part in text.split(","):
        part = part.strip()
        m = re.match(r"^([A-Z]{2}) (.*)$", part)
        if m:
            parts.setdefault(m.group(1), m.group(2).replace("%2C", ",").strip())
    return parts


def german(text):
    parts = tagged(text)
    if "DE" in parts:
        return parts["DE"]
    return next(iter(parts.values()), text.strip())


def parse_date(text, where, report):
    try:
        return datetime.date.fromisoformat(text)
    except ValueError:
        # A malformed date (one source has "2029-04-4") is not guessed: the period would be invented.
        report.warn(f"{where}: Datum „{text}“ ist kein ISO-Datum; Zeile übersprungen")
        return None


def sort_key(name):
    folded = name.lower()
    for a, b in (("ä", "a"), ("ö", "o"), ("ü", "u"), ("ß", "ss")):
        folded = folded.replace(a, b)
    return (folded, name)


def load_regions(folder, category):
    """ShortName -> German name of the country's top-level regions."""
    regions = {}
    for row in read_csv(folder / "subdivisions.csv"):
        if german(row.get("Category", "")) == category:
            regions[row["ShortName"]] = german(row["Name"])
    return regions


def load_general_groups(folder):
    path = folder / "groups.csv"
    if not path.exists():
        return set()
    return {row["ShortName"] for row in read_csv(path) if german(row.get("Name", "")) in GENERAL_GROUPS}


def top_region(code, regions, country_code):
    code = code.strip()
    if code.upper().startswith(country_code.upper() + "-"):
        code = code[len(country_code) + 1:]
    if code in regions:
        return code
    head = code.split("-")[0]
    return head if head in regions else None


def split_codes(text):
    return [c.strip() for c in text.split(",") if c.strip()]


def candidate_rows(folder, regions, report):
    """(region, row, part) for every school row: Part is the set of codes of Region the row names."""
    country_code = folder.name
    out = []
    for path in sorted(folder.glob("holidays.school*.csv")):
        file_region = None
        m = re.match(r"^holidays\.school\.(.+)\.csv$", path.name)
        if m:
            file_region = top_region(m.group(1).upper(), regions, country_code)
        for row in read_csv(path):
            codes = split_codes(row.get("Subdivisions", ""))
            if codes:
                by_region = {}
                for code in codes:
                    region = top_region(code, regions, country_code)
                    if region is None:
                        report.warn(f"{row['_where']}: unbekannte Region „{code}“ übergangen")
                        continue
                    by_region.setdefault(region, set()).add(code)
            elif file_region:
                by_region = {file_region: {file_region}}
            else:
                by_region = {r: {r} for r in regions}  # nationwide
            for region, part in by_region.items():
                out.append((region, row, frozenset(part)))
    return out


def is_exception(row):
    if "Exception" in split_codes(row.get("Tags", "")):
        return True
    comment = german(row.get("Comment", ""))
    # "Ausnahmeregelung für X (dd.mm.yyyy-dd.mm.yyyy)" is a note on a general row naming X's own
    # dates; without dates the row itself holds X's exception.
    return comment.startswith("Ausnahmeregelung") and not re.search(r"\(\d\d\.\d\d\.\d{4}-\d\d\.\d\d\.\d{4}\)", comment)


def general_comment(row):
    comment = row.get("Comment", "")
    return any(word in comment for word in GENERAL_COMMENT_WORDS)


def select_rows(candidates, general_groups):
    """Per region: no exceptions; general schools where there are school types; the general or
    German-speaking variant where rows differ by comment; the whole region and its largest part."""
    by_region = {}
    for region, row, part in candidates:
        if row.get("Type", "School") != "School" or is_exception(row):
            continue
        by_region.setdefault(region, []).append((row, part))
    selected = {}
    for region, items in by_region.items():
        groups = lambda row: set(split_codes(row.get("Groups", "")))
        if any(groups(row) & general_groups for row, _ in items):
            items = [(row, part) for row, part in items if not groups(row) or groups(row) & general_groups]
        if any(general_comment(row) for row, _ in items):
            items = [(row, part) for row, part in items if not row.get("Comment", "").strip() or general_comment(row)]
        partial = [part for _, part in items if part != frozenset({region})]
        largest = None
        for part in partial:  # file order decides a tie
            if largest is None or len(part) > len(largest):
                largest = part
        items = [(row, part) for row, part in items if part == frozenset({region}) or part == largest]
        selected[region] = [row for row, _ in items]
    return selected


def periods(country, selected, report):
    """{(region, year, column): [(start, end), ...]} for every period of more than one day."""
    names_by_year = {}
    dated = []
    for region, rows in selected.items():
        for row in rows:
            start = parse_date(row["StartDate"], row["_where"], report)
            if start is None:
                continue
            if not row.get("EndDate", "").strip():
                continue  # a single free day
            end = parse_date(row["EndDate"], row["_where"], report)
            if end is None:
                continue
            if end <= start:
                if end < start:
                    report.warn(f"{row['_where']}: Ende vor Beginn; Zeile übersprungen")
                continue
            name = german(row["Name"])
            names_by_year.setdefault((region, start.year), set()).add(name)
            dated.append((region, start, end, name))
    cells = {}
    for region, start, end, name in dated:
        column = country.columns.get(name)
        if callable(column):
            column = column(region, start, names_by_year)
        if column is None:
            continue
        cells.setdefault((region, start.year, column), []).append((start, end))
    return cells


def merge(parts):
    """Parts sorted, overlapping or touching ones joined."""
    merged = []
    for start, end in sorted(parts):
        if merged and start <= merged[-1][1] + datetime.timedelta(days=1):
            merged[-1] = (merged[-1][0], max(merged[-1][1], end))
        else:
            merged.append((start, end))
    return merged


def cell_text(parts):
    merged = merge(parts)
    shown = "/".join(f"{s:%d.%m.}-{e:%d.%m.}" for s, e in merged)
    return f"{merged[0][0].isoformat()}:{shown}"


def build_file(country, source, report):
    folder = source / country.folder
    regions = load_regions(folder, country.region_category)
    if not regions:
        raise ValueError(f"{folder}: keine Regionen der Kategorie {country.region_category} gefunden")
    candidates = candidate_rows(folder, regions, report)
    selected = select_rows(candidates, load_general_groups(folder))
    cells = periods(country, selected, report)
    years = sorted({year for _, year, _ in cells})
    lines = [f"{CAPTION_KEY}=" + ";".join(country.captions)]
    order = sorted(regions, key=lambda code: sort_key(regions[code]))
    for year in range(years[0], years[-1] + 1) if years else []:
        lines.append(f"Jahr={year}")
        lines.append(f"Info={INFO}")
        for code in order:
            row = [cell_text(cells[(code, year, c)]) if (code, year, c) in cells else ""
                   for c in range(len(country.captions))]
            lines.append(f"{regions[code]}=" + ";".join(row))
        lines.append("ENDE")
    return "".join(line + "\r\n" for line in lines)


def convert(source, out):
    """Writes the three files into Out; returns the report lines."""
    source, out = Path(source), Path(out)
    out.mkdir(parents=True, exist_ok=True)
    report = Report()
    for country in COUNTRIES:
        text = build_file(country, source, report)
        (out / country.file_name).write_bytes(text.encode("utf-8"))
    return report.lines


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        lines = convert(argv[1], argv[2])
    except (OSError, KeyError, ValueError) as e:
        print(f"Fehler: {e}", file=sys.stderr)
        return 1
    for line in lines:
        print(line, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
