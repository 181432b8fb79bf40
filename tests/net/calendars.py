"""What the network tests share: the calendars they put on a server, made by export-ics of a
generated appointment file, the command line run in a private home, and waiting on conditions."""
import os
import re
import socket
import subprocess
import time
from pathlib import Path


def free_port() -> int:
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(condition, what: str, seconds: float = 20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise SystemExit(f"gave up waiting: {what}")


def port_open(port: int) -> bool:
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.5):
            return True
    except OSError:
        return False


def split_export(ics: str) -> dict[str, dict[str, str]]:
    """One resource per event or task, grouped by the calendar it came from: {folder: {file: text}}."""
    lines = ics.replace("\r\n", "\n").split("\n")
    header, zones, components = [], [], []
    block: list[str] | None = None
    for line in lines:
        if block is None and re.fullmatch(r"BEGIN:(VEVENT|VTODO|VTIMEZONE)", line):
            block = [line]
        elif block is not None:
            block.append(line)
            if re.fullmatch(r"END:(VEVENT|VTODO|VTIMEZONE)", line):
                (zones if block[0] == "BEGIN:VTIMEZONE" else components).append(block)
                block = None
        elif line.startswith(("VERSION:", "PRODID:", "CALSCALE:")):
            header.append(line)
    # A repeating entry and its changed instances share their UID and so one resource.
    by_uid: dict[str, list[list[str]]] = {}
    for comp in components:
        uid = next((l for l in comp if l.startswith("UID:")), str(len(by_uid)))
        by_uid.setdefault(uid, []).append(comp)
    calendars: dict[str, dict[str, str]] = {}
    for n, comps in enumerate(by_uid.values()):
        name = next((l.split(":", 1)[1] for l in comps[0] if l.startswith("X-DATOLINO-KALENDER:")), "Allgemein")
        text = "\r\n".join(["BEGIN:VCALENDAR", *header, *sum(zones, []), *sum(comps, []), "END:VCALENDAR"]) + "\r\n"
        calendars.setdefault(name, {})[f"e{n:05d}.ics"] = text
    return calendars


def folder_name(calendar: str) -> str:
    return re.sub(r"[^a-z0-9]", "", calendar.lower()) or "kalender"


def write_local_folder(root: Path, calendars: dict[str, dict[str, str]]):
    """The same calendars as a local calendar folder: a sub-folder per calendar with its displayname."""
    for calendar, files in calendars.items():
        folder = root / folder_name(calendar)
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "displayname").write_text(calendar + "\n", encoding="utf-8")
        for name, text in files.items():
            (folder / name).write_text(text, encoding="utf-8", newline="")


class Cli:
    """datolino-cli in a home and cache of its own."""

    def __init__(self, program: str, home: Path):
        self.program = program
        self.env = dict(os.environ)
        self.env.update(HOME=str(home), XDG_CACHE_HOME=str(home / "cache"), XDG_CONFIG_HOME=str(home / "config"),
                        LC_ALL="C.UTF-8", TZ="Europe/Berlin")
        self.env.pop("http_proxy", None)
        self.env.pop("https_proxy", None)

    def run(self, *args: str, stdin: str = "", timeout: float = 60, env: dict | None = None):
        return subprocess.run([self.program, *args], input=stdin, capture_output=True, text=True,
                              env={**self.env, **(env or {})}, timeout=timeout)


class Checks:
    def __init__(self):
        self.failures: list[str] = []

    def that(self, condition: bool, message: str):
        if not condition:
            self.failures.append(message)
            print("FEHLER:", message)

    def equal(self, got, expected, message: str):
        if got != expected:
            self.failures.append(message)
            print("FEHLER:", message)
            print("  erwartet:", repr(expected)[:600])
            print("  erhalten:", repr(got)[:600])

    def finish(self) -> int:
        print(f"{len(self.failures)} Fehler")
        return 1 if self.failures else 0
