#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds come from the example file, the shipped school-holiday files and hand-made edge cases.
Run from anywhere; existing seeds of the same names are overwritten, others are left alone (the
minimized inputs that fuzzing added)."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
EXAMPLE = (ROOT / "examples" / "beispiel.dbdat").read_bytes()
SEP, SUB = "\x01", "\x02"


def record(fields):
    """A record line of 52 fields; Fields maps field number to text."""
    return SEP.join(fields.get(n, "") for n in range(1, 53))


def rec(datum, kind="0", intervall="1", endet="", subject="Betreff", **more):
    fields = {2: "0", 3: datum, 6: "0", 7: "0", 8: "0", 9: "0", 10: subject, 13: "0", 14: "0", 15: "0",
              16: kind, 17: intervall, 18: endet, 24: "0", 27: "0"}
    for key, value in more.items():
        fields[int(key[1:])] = value
    return record(fields)


CALENDARS = ("Kalender=Arbeit" + SUB * 3 + "0" + SUB + "0" + SUB + SEP +
             "Privat" + SUB * 3 + "1" + SUB + "0" + SUB + "13nhdgdH")


def appointment_file(header, records, categories=("*.* Alle~0", "Arbeit~1"), admin=(CALENDARS,)):
    lines = [header, "-@Mode:Kategorien", *categories, "-@Mode:Verwaltung", *admin, "-@Mode:Datensatz", *records]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def with_header(header):
    return header.encode("utf-8") + EXAMPLE[EXAMPLE.index(b"\r\n"):]


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))


EDGE_RECORDS = [
    rec("01.01.0001", "1", "1", subject="täglich seit Jahr 1"),
    rec("31.01.2024", "3", "1", subject="Monatsende"),
    rec("29.02.2008", "4", "1", subject="Schaltjahr"),
    rec("30.12.2024", "1", "2", subject="jeden zweiten Tag"),
    rec("05.01.2025", "2", "2", "31.12.2025", subject="alle zwei Wochen"),
    rec("01.03.2025", "1", "0", subject="Intervall 0"),
    rec("01.03.2025", "1", "-2147483648", subject="Intervall negativ"),
    rec("31.12.9999", "3", "2147483647", subject="letzter Tag"),
    rec("31.02.2025", subject="kein Datum"),
    rec("01.01.1850", "4", "1", subject="vor 1900"),
    rec("10.03.2025", "5", subject="Art 5"),
    rec("10.03.2025", "x", subject="Art x"),
    rec("10.03.2025", "1", "1", "Unsinn", subject="EndetAm kaputt"),
    record({2: "1", 3: "12.03.2025", 10: "Aufgabe erledigt", 12: "Arbeit", 15: "1", 36: "Privat"}),
    record({2: "1", 10: "Aufgabe ohne Datum", 12: "*.* Alle", 36: "Arbeit,Privat"}),
    record({2: "01", 3: "1.2.2025", 10: "ÄRZTE", 36: "Privat, Arbeit"}),
    "",
    "-@Mode:Kategorien",
]


def main():
    # load: the example in every encoding the reader knows, and broken headers.
    text = EXAMPLE.decode("utf-8")
    write("load", "beispiel.dbdat", EXAMPLE)
    write("load", "utf8-bom.dbdat", b"\xef\xbb\xbf" + EXAMPLE)
    write("load", "utf16le.dbdat", b"\xff\xfe" + text.encode("utf-16-le"))
    write("load", "utf16be.dbdat", b"\xfe\xff" + text.encode("utf-16-be"))
    write("load", "ansi.dbdat", text.encode("cp1252", errors="replace"))
    write("load", "directive.dbdat", b"{%encoding ISO-8859-15}\r\n" + text.split("\r\n", 1)[1].encode("iso-8859-15", errors="replace"))
    write("load", "lone-cr.dbdat", EXAMPLE.replace(b"\r\n", b"\r"))
    write("load", "lf.dbdat", EXAMPLE.replace(b"\r\n", b"\n"))
    write("load", "no-marker.dbdat", appointment_file("x", []).replace(b"-@Mode:Datensatz\r\n", b""))
    write("load", "marker-first.dbdat", b"-@Mode:Datensatz\r\n-@Mode:Kategorien\r\nA~1\r\n")
    write("load", "bad-table.dbdat", appointment_file("x", ["a"], admin=("Kalender=A" + SUB * 3 + "1" + SUB + "x",)))
    write("load", "empty-entry.dbdat", appointment_file("x", ["a"], admin=("Kalender=A" + SUB * 3 + "0" + SUB + "0" + SEP + SEP,)))
    write("load", "edges.dbdat", appointment_file("U S011", EDGE_RECORDS))

    # termin: single record lines.
    for i, line in enumerate(EXAMPLE.split(b"\r\n")[17:27]):
        write("termin", f"beispiel-{i:02d}", line)
    for i, line in enumerate(EDGE_RECORDS[:16]):
        write("termin", f"edge-{i:02d}", line)
    write("termin", "55-fields", record({2: "0", 3: "01.01.2025", 27: ""}) + SEP + "x" + SEP + "y" + SEP + "z")
    write("termin", "field6-bad", record({2: "0", 3: "01.01.2025", 6: "x", 10: "nie gelesen"}))
    write("termin", "note-breaks", record({2: "0", 11: "a" + SUB + SUB + "b"}))

    # yearlist: the first line names the year and the calendar controls.
    for header in ("2026", "2024 U", "2025 S101", "0001", "9999 U", "1900 S"):
        write("yearlist", f"beispiel-{header.replace(' ', '-')}.dbdat", with_header(header))
    for header in ("2025 U", "2024", "0004", "9999", "1899"):
        write("yearlist", f"edges-{header.replace(' ', '-')}.dbdat", appointment_file(header, EDGE_RECORDS))

    # views: the first line reads CONTROLS|NEEDLE.
    for i, header in enumerate(("|geburtstag", "DU|2026", "K|a", "S01|\x01", "DUS11|ärzte", "|ÄRZTE", "D|31.02")):
        write("views", f"beispiel-{i}.dbdat", with_header(header))
        write("views", f"edges-{i}.dbdat", appointment_file(header, EDGE_RECORDS))

    # ferien: the shipped files and hand-made edge cases.
    for name in ("FerienD.dat", "FerienA.dat", "FerienCH.dat"):
        write("ferien", name, (ROOT / "data" / "ferien" / name).read_bytes())
    write("ferien", "small.dat", "Ferien=Winter;Ostern;Sommer\r\nJahr=2024\r\nBayern=W:12.02.-16.02.;O:x\r\nInfo=i\r\nENDE\r\n"
          "Jahr=2024\r\nBerlin=;;\r\nENDE\r\n")
    write("ferien", "no-end.dat", "Ferien=A;B\nJahr=2024\nR1=x:1\nJahr=2025\nR2=:2:3\n")
    write("ferien", "absurd-years.dat", "Ferien=A\nJahr=0\nR=a:b\nENDE\nJahr=-5\nJahr=99999\nJahr=2024 \njahr=2024\nJahr=\nENDE\n")
    write("ferien", "first-line-year.dat", "Jahr=2024\nJahr=2025\nR=a:b;c:d\nENDE\n")
    write("ferien", "no-equals.dat", "Ferien\nJahr=2024\nRegion ohne Gleich\nENDE\n")

    # password: key length, key, stored password.
    for i, (key, stored) in enumerate((("ZEMKO", "13nhdgdH"), ("ZEMKO", ""), ("", "plain"), ("AB", "\x1e\x1f\x20\xff\x00"),
                                       ("ZEMKO", "Ã¤Ã¶"), ("abcdefghijklmno", "x" * 40))):
        write("password", f"seed-{i}", bytes([len(key)]) + key.encode("latin-1") + stored.encode("latin-1"))

    # collation: texts separated by LF, Latin-1 and beyond.
    write("collation", "german", "Alpha\nalpha\nÄpfel\napfel\nÄrzte\närzte\nStraße\nStrasse\n")
    write("collation", "digits", "20100115 x\n2010\n19991231\n0\n \n\n\x01\x02\n")
    write("collation", "latin", "café\ncafe\nCAFÉ\nÿ\nß\nss\n\u00ad\nÆ\nAE\nø\no\n")
    write("collation", "mixed", b"Zahnarzt\nZ\xc3\xbcrich\n\xc5\x93uvre\n\xe2\x82\xac\n\xff\xfe\n")

    # icsfile: hand-made iCalendar files, and some of the test cases.
    for name, body in ICS_SEEDS.items():
        write("icsfile", name, ics(body))
    cases = ROOT / "tests" / "data" / "ics" / "cases"
    for name in ("10-byday-last-sunday.ics", "18-bysetpos-last-weekday.ics", "21-rdate-period.ics",
                 "26-override-thisandfuture.ics", "27-vtimezone-custom.ics", "29-windows-w-europe.ics",
                 "35-dst-gap.ics", "75-rfc-20th-monday.ics", "89-rfc-wkst-mo.ics"):
        write("icsfile", name, (cases / name).read_bytes())


def ics(lines):
    """A VCALENDAR around Lines (a list, or one text of lines), CR LF line ends."""
    body = lines if isinstance(lines, str) else "\r\n".join(lines) + "\r\n"
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Datolino//Fuzz//DE\r\n" + body + "END:VCALENDAR\r\n").encode("utf-8")


ICS_SEEDS = {
    "folded.ics": "BEGIN:VEVENT\r\nUID:f\r\nDTSTART;VALUE=DATE:20240305\r\nSUMMARY:Ein langer Betreff, ge\r\n faltet\r\n\t und noch\n"
                  " mal\r\nDESCRIPTION:Zeile 1\\nZeile 2\\, mit Komma\\; und \\\\\r\nATTENDEE;CN=\"Doe\\; J: R\";ROLE=CHAIR:mailto:a@b\r\n"
                  "END:VEVENT\r\n",
    "nested.ics": ["BEGIN:VEVENT", "UID:n", "DTSTART:20240305T090000", "BEGIN:VALARM", "DESCRIPTION:Alarm", "TRIGGER:-PT15M",
                   "END:VALARM", "SUMMARY:Mit Alarm", "END:VEVENT"],
    "overrides.ics": ["BEGIN:VEVENT", "UID:o", "DTSTART:20240304T100000", "DTEND:20240304T110000", "RRULE:FREQ=DAILY;COUNT=10",
                      "EXDATE:20240306T100000", "RDATE;VALUE=PERIOD:20240320T080000/PT2H", "END:VEVENT",
                      "BEGIN:VEVENT", "UID:o", "RECURRENCE-ID:20240305T100000", "DTSTART:20240305T140000", "END:VEVENT",
                      "BEGIN:VEVENT", "UID:o", "RECURRENCE-ID:20240307T100000", "STATUS:CANCELLED", "END:VEVENT",
                      "BEGIN:VEVENT", "UID:o", "RECURRENCE-ID;RANGE=THISANDFUTURE:20240310T100000", "DTSTART:20240310T120000",
                      "END:VEVENT"],
    "zones.ics": ["BEGIN:VTIMEZONE", "TZID:Mitte", "BEGIN:STANDARD", "DTSTART:19701025T030000", "TZOFFSETFROM:+0200",
                  "TZOFFSETTO:+0100", "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", "END:STANDARD", "BEGIN:DAYLIGHT",
                  "DTSTART:19700329T020000", "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
                  "END:DAYLIGHT", "END:VTIMEZONE",
                  "BEGIN:VEVENT", "UID:z1", "DTSTART;TZID=Mitte:20240331T023000", "RRULE:FREQ=DAILY;COUNT=3", "END:VEVENT",
                  "BEGIN:VEVENT", "UID:z2", "DTSTART;TZID=America/New_York:20241103T013000", "END:VEVENT",
                  "BEGIN:VEVENT", "UID:z3", "DTSTART;TZID=\"W. Europe Standard Time\":20240305T233000", "END:VEVENT",
                  "BEGIN:VEVENT", "UID:z4", "DTSTART:20240305T233000Z", "RRULE:FREQ=WEEKLY;UNTIL=20240401T000000Z", "END:VEVENT"],
    "tasks.ics": ["BEGIN:VTODO", "UID:t1", "DUE;VALUE=DATE:20240310", "STATUS:COMPLETED", "END:VTODO",
                  "BEGIN:VTODO", "UID:t2", "SUMMARY:ohne Datum", "END:VTODO",
                  "BEGIN:VTODO", "UID:t3", "DTSTART:20240301T080000", "DURATION:P1DT2H", "COMPLETED:20240302T100000Z",
                  "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=4", "END:VTODO"],
    "calendars.ics": ["X-WR-CALNAME:Familie", "BEGIN:VEVENT", "UID:k1", "DTSTART;VALUE=DATE:20240101",
                      "X-DATOLINO-KALENDER:Arbeit,Familie\\, weit", "CATEGORIES:Feier\\,tag,Privat", "END:VEVENT",
                      "BEGIN:VEVENT", "UID:k2", "DTSTART;VALUE=DATE:20240102", "END:VEVENT"],
    "rules.ics": ["BEGIN:VEVENT", "UID:r1", "DTSTART:19970902T090000", "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2",
                  "END:VEVENT", "BEGIN:VEVENT", "UID:r2", "DTSTART:19970101T090000",
                  "RRULE:FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO", "END:VEVENT",
                  "BEGIN:VEVENT", "UID:r3", "DTSTART:20240110T100000", "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "END:VEVENT",
                  "BEGIN:VEVENT", "UID:r4", "DTSTART:20240110T100000", "RRULE:FREQ=SECONDLY;COUNT=2147483647", "END:VEVENT",
                  "BEGIN:VEVENT", "UID:r5", "DTSTART:20240110T100000", "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU",
                  "END:VEVENT"],
    "versions.ics": ["BEGIN:VEVENT", "UID:v", "DTSTART;VALUE=DATE:20240105", "SEQUENCE:1", "LAST-MODIFIED:20240101T000000Z",
                     "RRULE:FREQ=WEEKLY;COUNT=5", "CATEGORIES:Feier\\,ta,,Privat", "END:VEVENT",
                     "BEGIN:VEVENT", "UID:v", "DTSTART;VALUE=DATE:20240106", "SEQUENCE:2", "DTSTAMP:20240102T000000Z",
                     "RRULE:FREQ=WEEKLY;COUNT=5", "EXDATE;VALUE=DATE:20240113,kaputt", "END:VEVENT",
                     "BEGIN:VEVENT", "UID:v", "RECURRENCE-ID;VALUE=DATE:20240120", "DTSTART;VALUE=DATE:20240121", "SEQUENCE:1",
                     "END:VEVENT",
                     "BEGIN:VEVENT", "UID:v", "RECURRENCE-ID;VALUE=DATE:20240120", "DTSTART;VALUE=DATE:20240122", "SEQUENCE:2",
                     "RRULE:FREQ=DAILY", "END:VEVENT",
                     "BEGIN:VEVENT", "UID:allein", "RECURRENCE-ID:20240305T100000", "DTSTART;VALUE=DATE:20240305T110000",
                     "RRULE:FREQ=WEEKLY", "END:VEVENT"],
    "bad.ics": "BEGIN:VEVENT\nSUMMARY:ohne Beginn\nEND:VEVENT\nBEGIN:VEVENT\nDTSTART:20240230T100000\nEND:VEVENT\n"
               "BEGIN:VEVENT\nDTSTART:20240101T100000\nRRULE:FREQ=DAILY;INTERVAL=0\nEND:VTODO\nNOVALUE\nEND:VEVENT\n"
               "BEGIN:VEVENT\nDTSTART;TZID=\"offen:20240101T100000\n",
}


if __name__ == "__main__":
    main()
