"""Tests of tools/ferien/make_ferien.py on a small source built here."""

import os
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "ferien"))

import make_ferien  # noqa: E402

BOM = "\ufeff"
INFO = "Info=Schulferien: OpenHolidays API (openholidaysapi.org), ODbL 1.0"

SOURCE = {
    "de/subdivisions.csv": BOM + """Country;Code;IsoCode;ShortName;Category;Name;OfficialLanguages;Parent;Groups
DE;DE-BY;DE-BY;BY;DE Bundesland,EN federal state;DE Bayern,EN Bavaria;DE;;
DE;DE-HH;DE-HH;HH;DE Bundesland,EN federal state;DE Hamburg,EN Hamburg;DE
DE;DE-MV;DE-MV;MV;DE Bundesland,EN federal state;DE Mecklenburg-Vorpommern,EN M-WP;DE;;MV-ABS,MV-BBS
DE;DE-BY-AU;;BY-AU;DE Gemeinde,EN municipality;DE Augsburg,EN Augsburg;DE;BY;
""",
    "de/groups.csv": BOM + """Country;Code;ShortName;Category;Name;OfficialLanguages
DE;DE-MV-ABS;MV-ABS;DE Schulart,EN school type;DE Allgemeinbildende Schulen,EN General Schools;DE
DE;DE-MV-BBS;MV-BBS;DE Schulart,EN school type;DE Berufliche Schulen,EN Vocational Schools;DE
""",
    "de/holidays.school.by.csv": BOM + """Id;Country;StartDate;EndDate;Type;RegionalScope;Name;Subdivisions
1;DE;2024-02-12;2024-02-16;School;Regional;DE Frühjahrsferien,EN Spring;BY
2;DE;2024-03-25;2024-04-06;School;Regional;DE Osterferien,EN Easter;BY
3;DE;2024-07-29;2024-09-09;School;Regional;DE Sommerferien,EN Summer;BY
4;DE;2024-11-20;;School;Regional;DE Buß- und Bettag,EN Day of Prayer;BY
5;DE;2024-05-21;2024-05-21;School;Regional;DE Pfingstferien,EN Pentecost;BY
6;DE;2024-12-23;2025-01-03;School;Regional;DE Weihnachtsferien,EN Christmas;BY
7;DE;2025-10-2;2025-10-10;School;Regional;DE Herbstferien,EN Autumn;BY
""",
    "de/holidays.school.hh.csv": """Id;Country;StartDate;EndDate;Type;RegionalScope;Name;Subdivisions;Tags;Comment
1;DE;2024-03-18;2024-03-28;School;Regional;DE Frühjahrsferien,EN Spring;HH;;
2;DE;2024-07-08;2024-07-31;School;Regional;DE Sommerferien,EN Summer;HH;Exception;DE Inseln%2C Halligen
3;DE;2024-07-18;2024-08-28;School;Regional;DE Sommerferien,EN Summer;HH;;
""",
    "de/holidays.school.mv.csv": BOM + """Id;Country;StartDate;EndDate;Type;RegionalScope;Name;Groups
1;DE;2024-07-22;2024-08-31;School;Regional;DE Sommerferien,EN Summer;MV-ABS
2;DE;2024-07-01;2024-08-10;School;Regional;DE Sommerferien,EN Summer;MV-BBS
3;DE;2024-10-21;2024-10-26;School;Regional;DE Herbstferien,EN Autumn;MV-ABS,MV-BBS
4;DE;2023-10-30;2023-11-01;School;Regional;DE Herbstferien,EN Autumn;MV-ABS
""",
    "at/subdivisions.csv": BOM + """Country;Code;IsoCode;ShortName;Category;Name;OfficialLanguages
AT;AT-KÄ;AT-2;KÄ;DE Bundesland,EN state;DE Kärnten,EN Carinthia;DE
AT;AT-WI;AT-9;WI;DE Bundesland,EN state;DE Wien,EN Vienna;DE""",
    "at/holidays.school.csv": """Id;Country;StartDate;EndDate;Type;RegionalScope;Tags;Name;Subdivisions
1;AT;2024-12-24;2025-01-06;School;National;;DE Weihnachtsferien,EN Christmas;
2;AT;2024-02-12;2024-02-17;School;Regional;;DE Semesterferien,EN Semester;KÄ
3;AT;2024-02-05;2024-02-10;School;Regional;Provisional;DE Semesterferien,EN Semester;WI
4;AT;2024-03-23;2024-03-27;School;Regional;;DE Osterferien,EN Easter;WI
5;AT;2024-03-28;2024-04-01;School;Regional;;DE Osterferien,EN Easter;WI
6;AT;2024-04-10;2024-04-12;School;Regional;;DE Osterferien,EN Easter;WI
7;AT;2024-03-25;2024-03-26;School;Regional;;DE Osterferien,EN Easter;WI
""",
    "ch/subdivisions.csv": BOM + """Country;Code;IsoCode;ShortName;Category;Name;OfficialLanguages;Groups;Parent
CH;CH-AI;CH-AI;AI;DE Kanton,FR canton,EN canton;DE Appenzell Innerrhoden,FR Appenzell Rhodes-Intérieures;DE;;
CH;CH-AI-OB;;AI-OB;DE Bezirk,FR district,EN district;DE Oberegg;DE;;AI
CH;CH-VS;CH-VS;VS;DE Kanton,FR canton,EN canton;FR Valais,DE Wallis,IT Vallese;FR,DE;;
CH;CH-ZH;CH-ZH;ZH;DE Kanton,FR canton,EN canton;DE Zürich,FR Zurich;DE;;
""",
    "ch/groups.csv": BOM + """Country;Code;ShortName;Category;Name;OfficialLanguages
CH;CH-ZH-MS;ZH-MS;DE Schulart,EN school type;DE Mittelschulen,EN Secondary Schools;DE
CH;CH-ZH-VS;ZH-VS;DE Schulart,EN school type;DE Volksschulen,EN Primary Schools;DE
""",
    "ch/holidays.school.ai.csv": BOM + """Id;Country;StartDate;EndDate;Type;RegionalScope;Name;Subdivisions;Comment
1;CH;2024-01-27;2024-02-04;School;Regional;DE Sportferien,FR Vacances sportives;AI-OB
2;CH;2024-02-09;2024-02-18;School;Regional;DE Sportferien,FR Vacances sportives;AI-AP,AI-GO,AI-SH
3;CH;2024-04-06;2024-04-21;School;Regional;DE Frühlingsferien,FR Vacances de printemps;AI
4;CH;2024-08-12;;BackToSchool;Regional;DE Schulbeginn,FR Rentrée;AI
5;CH;2024-06-29;2024-08-11;School;Regional;DE Sommerferien,FR Été;AI;DE Ausnahmeregelung für Gemeinde X (06.07.2024-11.08.2024)
6;CH;2024-10-05;2024-10-20;School;Regional;DE Herbstferien,FR Automne;AI;DE Ausnahmeregelung für Gemeinde X
""",
    "ch/holidays.school.vs.csv": BOM + """Id;Country;StartDate;EndDate;Type;RegionalScope;Name;Subdivisions;Comment
1;CH;2024-02-10;2024-02-18;School;Regional;DE Sport,FR Sport;VS;FR francophon,DE französischsprachig
2;CH;2024-02-24;2024-03-10;School;Regional;DE Sport,FR Sport;VS;DE deutschsprachig,FR germanophone
3;CH;2024-03-02;2024-03-10;School;Regional;DE Sport,FR Sport;VS;DE Ausnahmeregelung für Tourismusgemeinden
4;CH;2024-12-21;2025-01-05;School;Regional;DE Winter,FR Noël;VS;DE deutschsprachig,FR germanophone
5;CH;2024-06-22;2024-08-18;School;Regional;DE Sommer,FR Été;VS;FR francophon,DE französischsprachig
""",
    "ch/holidays.school.zh.csv": """Id;Country;StartDate;EndDate;Type;RegionalScope;Name;Subdivisions;Groups;Tags
1;CH;2024-03-29;2024-04-01;School;Regional;DE Ostern,FR Pâques;ZH;ZH-VS;Recommended
2;CH;2024-04-22;2024-05-04;School;Regional;DE Frühlingsferien,FR Vacances de printemps;ZH;ZH-VS;Recommended
3;CH;2024-04-15;2024-05-04;School;Regional;DE Frühlingsferien,FR Vacances de printemps;ZH;ZH-MS;
4;CH;2024-02-03;2024-02-18;School;Regional;DE Winterferien,FR Vacances d'hiver;ZH;;
5;CH;2024-05-09;2024-05-11;School;Regional;DE Auffahrtsbrücke,FR Pont;ZH;;
""",
}


def blocks(text):
    """{year: {region: [cells]}} of a written file; checks its framing on the way."""
    lines = text.split("\r\n")
    assert lines[-1] == "", "the file ends with CR LF"
    out, year = {}, None
    for line in lines[1:-1]:
        if line.startswith("Jahr="):
            year = line[5:]
            out[year] = {}
        elif line == "ENDE":
            year = None
        elif line != INFO:
            region, value = line.split("=", 1)
            out[year][region] = value.split(";")
    return out


class MakeFerienTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        source = Path(cls.tmp.name) / "src"
        for name, text in SOURCE.items():
            (source / name).parent.mkdir(parents=True, exist_ok=True)
            (source / name).write_text(text, encoding="utf-8")
        cls.out = Path(cls.tmp.name) / "out"
        cls.report = make_ferien.convert(source, cls.out)
        cls.raw = {name: (cls.out / name).read_bytes() for name in ("FerienD.dat", "FerienA.dat", "FerienCH.dat")}
        cls.files = {name: blocks(raw.decode("utf-8")) for name, raw in cls.raw.items()}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_files_are_utf8_with_crlf_captions_info_and_blocks(self):
        d = self.raw["FerienD.dat"].decode("utf-8")
        self.assertTrue(d.startswith("Ferien=Winter;Ostern/Frühjahr;Pfingsten;Sommer;Herbst;Weihnachten\r\n"))
        self.assertNotIn("\n", d.replace("\r\n", ""))
        self.assertEqual(d.count("Jahr="), d.count("\r\nENDE\r\n"))
        self.assertEqual(d.count("Jahr="), d.count(INFO))
        self.assertTrue(self.raw["FerienA.dat"].decode("utf-8").startswith(
            "Ferien=Semester;Ostern;Pfingsten;Sommer;Herbst;Weihnachten\r\n"))
        self.assertTrue(self.raw["FerienCH.dat"].decode("utf-8").startswith(
            "Ferien=Sport/Winter;Frühling;Sommer;Herbst;Weihnachten/Winter\r\n"))

    def test_one_block_per_year_and_every_region_in_each(self):
        d = self.files["FerienD.dat"]
        self.assertEqual(list(d), ["2023", "2024"])  # 2025 has only the malformed row
        for year in d:
            self.assertEqual(list(d[year]), ["Bayern", "Hamburg", "Mecklenburg-Vorpommern"])
            for cells in d[year].values():
                self.assertEqual(len(cells), 6)
        self.assertEqual(list(self.files["FerienCH.dat"]["2024"]), ["Appenzell Innerrhoden", "Wallis", "Zürich"])

    def test_germany(self):
        d = self.files["FerienD.dat"]
        self.assertEqual(d["2024"]["Bayern"], [
            "2024-02-12:12.02.-16.02.",  # Frühjahrsferien beside Osterferien: the winter break
            "2024-03-25:25.03.-06.04.",
            "",  # a one-day Pfingstferien stays out
            "2024-07-29:29.07.-09.09.",
            "",
            "2024-12-23:23.12.-03.01.",  # belongs to the year it starts in
        ])
        # Frühjahrsferien without Osterferien are the spring break; the exception row is left out.
        self.assertEqual(d["2024"]["Hamburg"], ["", "2024-03-18:18.03.-28.03.", "", "2024-07-18:18.07.-28.08.", "", ""])
        # General schools' summer, not the vocational schools'.
        self.assertEqual(d["2024"]["Mecklenburg-Vorpommern"],
                         ["", "", "", "2024-07-22:22.07.-31.08.", "2024-10-21:21.10.-26.10.", ""])
        self.assertEqual(d["2023"]["Mecklenburg-Vorpommern"][4], "2023-10-30:30.10.-01.11.")
        self.assertEqual(d["2023"]["Bayern"], [""] * 6)

    def test_a_malformed_date_is_reported_and_its_row_skipped(self):
        self.assertTrue(any("holidays.school.by.csv:8" in line and "2025-10-2" in line for line in self.report),
                        self.report)
        self.assertNotIn("2025", self.files["FerienD.dat"])

    def test_austria_nationwide_rows_and_joined_parts(self):
        a = self.files["FerienA.dat"]["2024"]
        self.assertEqual(list(a), ["Kärnten", "Wien"])
        self.assertEqual(a["Kärnten"], ["2024-02-12:12.02.-17.02.", "", "", "", "", "2024-12-24:24.12.-06.01."])
        # Touching and overlapping parts become one range; a separate one follows after "/".
        self.assertEqual(a["Wien"][1], "2024-03-23:23.03.-01.04./10.04.-12.04.")
        self.assertEqual(a["Wien"][0], "2024-02-05:05.02.-10.02.")

    def test_switzerland(self):
        ch = self.files["FerienCH.dat"]["2024"]
        # The whole canton and its part with the most districts, not Oberegg; an "Ausnahmeregelung" comment
        # with dates is a note on a general row, one without dates marks the exception row.
        self.assertEqual(ch["Appenzell Innerrhoden"],
                         ["2024-02-09:09.02.-18.02.", "2024-04-06:06.04.-21.04.", "2024-06-29:29.06.-11.08.", "", ""])
        # The German name; the German-speaking variant only; "Winter" in December is Christmas.
        self.assertEqual(ch["Wallis"], ["2024-02-24:24.02.-10.03.", "", "", "", "2024-12-21:21.12.-05.01."])
        # Volksschulen only; Easter days and spring holidays in one cell; "Winterferien" in February is the
        # sport break; Auffahrtsbrücke has no column.
        self.assertEqual(ch["Zürich"], ["2024-02-03:03.02.-18.02.", "2024-03-29:29.03.-01.04./22.04.-04.05.", "", "", ""])

    def test_the_output_does_not_depend_on_the_run(self):
        with tempfile.TemporaryDirectory() as again:
            make_ferien.convert(Path(self.tmp.name) / "src", again)
            for name, raw in self.raw.items():
                self.assertEqual((Path(again) / name).read_bytes(), raw, name)


@unittest.skipUnless(os.environ.get("DATOLINO_FERIEN_SOURCE"), "DATOLINO_FERIEN_SOURCE not set")
class ShippedFilesTest(unittest.TestCase):
    def test_committed_files_are_what_the_source_gives(self):
        with tempfile.TemporaryDirectory() as out:
            make_ferien.convert(os.environ["DATOLINO_FERIEN_SOURCE"], out)
            for name in ("FerienD.dat", "FerienA.dat", "FerienCH.dat"):
                self.assertEqual((Path(out) / name).read_bytes(), (ROOT / "data" / "ferien" / name).read_bytes(), name)


if __name__ == "__main__":
    unittest.main()
