#!/usr/bin/env python3
"""Writes examples/beispiel.dbdat: a German household's year in three calendars.

The file is generated so that it stays consistent (every record has its 52 fields) and can be
changed in one place. The calendar "Privat" is protected with the password "Geheim42", stored
scrambled with the default key "ZEMKO" as the program expects.
"""
import pathlib
import sys

KEY = "ZEMKO"


def scramble(plain: str, key: str = KEY) -> bytes:
    """Stored form of a password: reversed, every byte moved one step against the key's parity."""
    data = plain.encode("utf-8")
    out = bytearray(len(data))
    for j, p in enumerate(data):
        if not 32 <= p <= 254:
            raise ValueError("password byte %d cannot be scrambled" % p)
        step = -1 if key.encode()[j % len(key)] % 2 == 0 else 1
        out[len(data) - 1 - j] = p - step
    return bytes(out)


def record(kind=0, date="", start="", end="", subject="", note="", category="", done=0, repeat=0,
           interval=1, until="", place="", all_day=1, calendars="", end_date=""):
    fields = [""] * 52
    ints = {2: kind, 6: 0, 7: 0, 8: 0, 9: 0, 13: 0, 14: 0, 15: done, 16: repeat, 17: interval, 24: all_day, 27: 0}
    for n, v in ints.items():
        fields[n - 1] = str(v)
    texts = {1: "", 3: date, 4: start, 5: end, 10: subject, 11: note, 12: category, 18: until, 22: place,
             36: calendars, 37: end_date}
    for n, v in texts.items():
        fields[n - 1] = v
    return "\x01".join(fields)


def timed(date, start, end, subject, **kw):
    return record(date=date, start=start, end=end, subject=subject, all_day=0, **kw)


BR = "\x02"

records = [
    # Birthdays and anniversaries (yearly)
    record(date="14.03.1941", subject="Geburtstag Oma Hildegard", category="Geburtstag", repeat=4,
           note="Blumen mitbringen" + BR + "Sie mag Flieder und Pralinen.", calendars="Familie"),
    record(date="29.02.1980", subject="Geburtstag Jürgen", category="Geburtstag", repeat=4,
           note="Schaltjahreskind: in anderen Jahren am 28. Februar feiern.", calendars="Familie"),
    record(date="07.06.2003", subject="Hochzeitstag", category="Familie", repeat=4, calendars="Familie",
           note="Tisch im „Goldenen Löwen“ reservieren."),
    record(date="22.11.2015", subject="Geburtstag Lena", category="Geburtstag", repeat=4, calendars="Familie"),
    record(date="03.09.1975", subject="Geburtstag Müller (Kollege)", category="Geburtstag", repeat=4,
           calendars="Arbeit"),
    # Weekly
    timed("06.01.2026", "19:30", "21:30", "Chorprobe", category="Freizeit", repeat=2, place="Gemeindehaus St. Petri",
          calendars="Familie", note="Noten für das Weihnachtskonzert mitnehmen."),
    timed("05.01.2026", "09:00", "09:45", "Team-Besprechung", category="Arbeit", repeat=2, place="Raum 2.14",
          calendars="Arbeit", until="21.12.2026"),
    timed("09.01.2026", "16:00", "17:30", "Fußballtraining Lena", category="Familie", repeat=2, interval=2,
          place="Sportplatz Südstraße", calendars="Familie"),
    # Monthly, from the 31st: cut back to the month's end and kept there
    record(date="31.01.2026", subject="Miete überweisen", category="Haushalt", repeat=3, calendars="Familie",
           note="Dauerauftrag prüfen" + BR + "IBAN steht im Ordner „Wohnung“."),
    timed("15.01.2026", "14:00", "15:00", "Monatsabschluss Buchhaltung", category="Arbeit", repeat=3,
          calendars="Arbeit"),
    # Daily, ending
    timed("01.02.2026", "08:00", "08:05", "Tabletten nehmen", category="Gesundheit", repeat=1, until="28.02.2026",
          calendars="Privat", note="Antibiotikum: morgens und abends je eine."),
    record(date="01.12.2026", subject="Adventskalender öffnen", category="Familie", repeat=1, until="24.12.2026",
           calendars="Familie"),
    # Single appointments
    timed("12.01.2026", "10:30", "11:00", "Zahnarzt Dr. Özdemir", category="Gesundheit", place="Hauptstraße 12",
          calendars="Familie", note="Kontrolluntersuchung, Bonusheft mitnehmen."),
    timed("04.02.2026", "19:00", "20:30", "Elternabend Klasse 5b", category="Familie", place="Grundschule am Park",
          calendars="Familie"),
    record(date="30.03.2026", subject="Osterurlaub an der Ostsee", category="Freizeit", end_date="10.04.2026",
           place="Kühlungsborn", calendars="Familie", note="Ferienwohnung „Strandgut“" + BR + "Schlüssel beim Nachbarn."),
    timed("23.04.2026", "13:00", "17:00", "Girls' Day – Betreuung", category="Arbeit", calendars="Arbeit"),
    timed("12.05.2026", "09:00", "12:00", "Jahresgespräch mit Frau Schröder", category="Arbeit", place="Büro 3.01",
          calendars="Arbeit"),
    record(date="20.07.2026", subject="Sommerferien: Bayern-Rundreise", category="Freizeit", end_date="02.08.2026",
           calendars="Familie"),
    timed("18.09.2026", "18:00", "23:00", "Grillfest bei Familie Weiß", category="Freizeit", place="Gartenstraße 5",
          calendars="Familie"),
    timed("06.11.2026", "15:00", "16:00", "Bewerbungsgespräch (vertraulich)", category="Arbeit", calendars="Privat",
          note="Unterlagen: Zeugnisse, Arbeitsproben" + BR + BR + "Nicht im Büro erwähnen!"),
    timed("11.12.2026", "18:30", "23:00", "Weihnachtsfeier der Abteilung", category="Arbeit",
          place="Brauhaus am Markt", calendars="Arbeit"),
    timed("13.12.2026", "16:00", "18:00", "Weihnachtskonzert des Chors", category="Freizeit",
          place="Kirche St. Petri", calendars="Familie"),
    timed("13.12.2026", "10:00", "11:00", "Frühstück mit Großeltern", category="Familie", calendars="Familie"),
    timed("17.12.2026", "08:15", "09:00", "Blutabnahme", category="Gesundheit", place="Praxis Dr. Jäger",
          calendars="Privat", note="Nüchtern erscheinen."),
    record(date="24.12.2026", subject="Bescherung bei Oma", category="Familie", calendars="Familie"),
    timed("31.12.2026", "20:00", "02:00", "Silvesterparty", category="Freizeit", place="bei Jürgen",
          calendars="Familie", end_date="01.01.2027"),
    timed("08.01.2027", "11:00", "12:00", "Übergabe Projekt „Größenwahn“", category="Arbeit", calendars="Arbeit"),
    # Tasks, open and done
    record(kind=1, date="31.07.2026", subject="Steuererklärung abgeben", category="Haushalt", calendars="Familie",
           note="Belege im grünen Ordner" + BR + "Frist: 31. Juli"),
    record(kind=1, date="15.10.2026", subject="Winterreifen aufziehen", category="Haushalt", done=1,
           calendars="Familie"),
    record(kind=1, date="10.12.2026", subject="Geschenk für Oma kaufen", category="Familie", calendars="Familie"),
    record(kind=1, date="30.11.2026", subject="Fitnessstudio kündigen", category="Gesundheit", done=1,
           calendars="Privat"),
    record(kind=1, date="20.12.2026", subject="Arzttermin vereinbaren", category="Gesundheit", calendars="Privat"),
    record(kind=1, date="18.12.2026", subject="Übergabeprotokoll schreiben", category="Arbeit", calendars="Arbeit"),
    record(kind=1, subject="Ärmel am Wintermantel nähen", category="Haushalt", calendars="Familie"),
    record(kind=1, date="01.03.2026", subject="Balkonpflanzen umtopfen", category="Haushalt", done=1,
           calendars="Familie", repeat=4),
]

categories = ["*.* Alle~0", "Arbeit~1", "Familie~2", "Freizeit~3", "Geburtstag~4", "Gesundheit~5", "Haushalt~6"]


def calendar_entry(name, protected, password=""):
    return (name.encode() + b"\x02\x02\x02" + (b"1" if protected else b"0") + b"\x020\x02" +
            (scramble(password) if protected else b""))


def main() -> int:
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "examples/beispiel.dbdat")
    table = b"\x01".join([calendar_entry("Familie", False), calendar_entry("Arbeit", False),
                          calendar_entry("Privat", True, "Geheim42")])
    lines = [b"Datolino Beispieldatei", b"-@Mode:Kategorien"] + [c.encode() for c in categories]
    lines += [b"-@Mode:Betreffliste_Termin", "Zahnarzt".encode(), b"-@Mode:Ortliste", "Büro".encode()]
    lines += [b"-@Mode:Verwaltung", b"Version=1", b"Kalender=" + table]
    lines += [b"-@Mode:Datensatz"] + [r.encode("utf-8") for r in records]
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(b"\r\n".join(lines) + b"\r\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
