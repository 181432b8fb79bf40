#!/usr/bin/env python3
"""Calendars on a server: what a user waits for with an account of three calendars on a local Radicale.

    bench/net-bench.py --build BUILD_DIR [--events 10000] [--runs 3] [--warm-runs 15]
                       [--vdirsyncer-runs 1] [--quick] [--keep]

Radicale (Debian's) runs on 127.0.0.1 with a storage of its own in a temporary folder and one user
(htpasswd, plain, as the network tests have it). Its three calendars of --events events each (one
resource per event) are written straight into Radicale's multifilesystem layout before the server
starts, from export-ics of a file gendbdat made (Radicale's storage in /dev/shm, so that filling its
caches does not wait on an fsync a file); a calendar-query per calendar then checks that Radicale
sees every one, and that and a sync-collection fill its caches as a PUT of each event would have, so
that every timed run finds the server warm.

Timed, each as the wall clock of fresh processes, median of the runs:
- floor: `curl` sends one calendar-query REPORT per calendar that returns the calendar data of all
  its members, the three one after the other as datolino-cli syncs them (the sum of the three);
- first read: `datolino-cli info ADDRESS` with an empty cache (discovery, the calendars' data,
  writing the cache, then opening it), then a second sync (which fetches the sync tokens);
- sync after a change: one event changed on the server (PUT), then the same command again; beside it
  the server's own floor, curl's sync-collection REPORTs from the calendars' present tokens, and the
  sync alone (the command less the opening of the cache folder);
- warm cache: `info ADDRESS --offline` beside `info CACHE_FOLDER` (the folder itself), interleaved;
- vdirsyncer: `vdirsyncer sync` of the same account into a new filesystem storage after its
  `discover`, and its sync after one changed event.

Targets: first read within 1.5x the floor, a sync after one change under 0.3 s, the warm cache as fast
as opening the folder. --quick is a smoke check (300 events, one run). Only 127.0.0.1 is contacted.
"""
import argparse
import base64
import http.client
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "net"))
from calendars import free_port, port_open, split_export, wait_until  # noqa: E402

_spec = importlib.util.spec_from_file_location("ics_bench", Path(__file__).resolve().parent / "ics-bench.py")
ics_bench = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ics_bench)

USER, PASSWORD = "alice", "Bench-Kolibri-42"
CALENDARS = ["arbeit", "privat", "verein"]
SERVER_SECONDS = 3 * 3600  # the server ends by itself should this script be killed

CALENDAR_QUERY = ('<?xml version="1.0" encoding="utf-8"?>\n'
                  '<c:calendar-query xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">'
                  '<d:prop><d:getetag/><c:calendar-data/></d:prop>'
                  '<c:filter><c:comp-filter name="VCALENDAR"/></c:filter></c:calendar-query>')


def run_timed(argv, env=None, stdin_text=None, cwd=None, check=True):
    """Wall-clock seconds of one fresh process, output discarded."""
    start = time.perf_counter()
    result = subprocess.run(argv, env=env, cwd=cwd, input=stdin_text, text=True,
                            stdin=None if stdin_text is not None else subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if check and result.returncode != 0:
        sys.exit(f"net-bench: {' '.join(map(str, argv))} ended with {result.returncode}: {result.stderr.strip()[:800]}")
    return elapsed


def event_resources(build: Path, work: Path, wanted: int) -> list[str]:
    """Wanted single-event iCalendar resources from export-ics of a generated appointment file."""
    cli, gendbdat = ics_bench.find(build, "datolino-cli"), ics_bench.find(build, "gendbdat")
    records = max(400, wanted)
    while True:
        dbdat = work / f"gen-{records}.dbdat"
        subprocess.run([str(gendbdat), "--records", str(records), "--seed", "7", str(dbdat)], check=True,
                       capture_output=True)
        exported = subprocess.run([str(cli), "export-ics", str(dbdat)], capture_output=True, text=True,
                                  env={**os.environ, "LC_ALL": "C.UTF-8", "TZ": "Europe/Berlin"})
        if exported.returncode not in (0, 3):
            sys.exit(f"net-bench: export-ics failed: {exported.stderr.strip()}")
        events = [text for files in split_export(exported.stdout).values() for text in files.values()
                  if "BEGIN:VEVENT" in text and "BEGIN:VTODO" not in text]
        if len(events) >= wanted:
            return events[:wanted]
        records = records * wanted // max(1, len(events)) + 100


class Radicale:
    def __init__(self, work: Path, store: Path, calendars: dict[str, list[str]]):
        self.work, self.port = work, free_port()
        self.home = f"/{USER}/"
        (work / "users").write_text(f"{USER}:{PASSWORD}\n")
        (work / "radicale.conf").write_text(f"""[server]
hosts = 127.0.0.1:{self.port}
[auth]
type = htpasswd
htpasswd_filename = {work / "users"}
htpasswd_encryption = plain
[rights]
type = owner_only
[storage]
filesystem_folder = {store}
[logging]
level = warning
""")
        # Radicale's own layout: a folder per collection with its properties, one file per item.
        for name, items in calendars.items():
            folder = store / "collection-root" / USER / name
            folder.mkdir(parents=True)
            (folder / ".Radicale.props").write_text(
                '{"C:supported-calendar-component-set": "VEVENT,VTODO", "D:displayname": "%s", "tag": "VCALENDAR"}'
                % name.capitalize())
            for n, text in enumerate(items):
                (folder / f"e{n:05d}.ics").write_text(text, encoding="utf-8", newline="")
        self.log = open(work / "radicale.log", "w")
        self.process = subprocess.Popen(["timeout", str(SERVER_SECONDS), "radicale", "--config", str(work / "radicale.conf")],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        wait_until(lambda: port_open(self.port) or self.process.poll() is not None, "Radicale listens", 60)
        if self.process.poll() is not None:
            sys.exit(f"net-bench: Radicale ended: {(work / 'radicale.log').read_text()[-800:]}")

    @property
    def address(self) -> str:
        return f"http://127.0.0.1:{self.port}/"

    def request(self, method: str, path: str, body: str = "", headers: dict | None = None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=600)
        auth = "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
        connection.request(method, path, body.encode(), {"Authorization": auth, **(headers or {})})
        response = connection.getresponse()
        data = response.read()
        connection.close()
        return response.status, data

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=60)
        self.log.close()


def curl_reports(server: Radicale, work: Path, bodies: dict[str, str], depth: str) -> tuple[float, int]:
    """One REPORT a calendar by curl, the three one after the other: seconds and bytes received."""
    netrc = work / "netrc"
    netrc.write_text(f"machine 127.0.0.1 login {USER} password {PASSWORD}\n")
    netrc.chmod(0o600)
    out = work / "curl-out"
    out.mkdir(exist_ok=True)
    total, size = 0.0, 0
    for name in CALENDARS:
        target = out / f"{name}.xml"
        total += run_timed(["curl", "-sS", "--fail", "--netrc-file", str(netrc), "-X", "REPORT",
                            "-H", f"Depth: {depth}", "-H", "Content-Type: application/xml; charset=utf-8",
                            "--data-binary", bodies[name], "-o", str(target), f"{server.address}{USER}/{name}/"])
        size += target.stat().st_size
    return total, size


def sync_collection(token: str = "") -> str:
    return ('<?xml version="1.0" encoding="utf-8"?>\n<d:sync-collection xmlns:d="DAV:">'
            f'<d:sync-token>{token}</d:sync-token><d:sync-level>1</d:sync-level>'
            '<d:prop><d:getetag/></d:prop></d:sync-collection>')


def sync_tokens(server: Radicale) -> dict[str, str]:
    """The calendars' present sync tokens."""
    body = '<?xml version="1.0" encoding="utf-8"?>\n<d:propfind xmlns:d="DAV:"><d:prop><d:sync-token/></d:prop></d:propfind>'
    tokens = {}
    for name in CALENDARS:
        status, answer = server.request("PROPFIND", f"{server.home}{name}/", body, {"Depth": "0"})
        assert status == 207, status
        tokens[name] = ET.fromstring(answer).find(".//{DAV:}sync-token").text
    return tokens


class Datolino:
    def __init__(self, build: Path, home: Path, address: str):
        self.program = ics_bench.find(build, "datolino-cli")
        self.home, self.address = home, address
        self.env = {**os.environ, "HOME": str(home), "XDG_CACHE_HOME": str(home / "cache"),
                    "XDG_CONFIG_HOME": str(home / "config"), "LC_ALL": "C.UTF-8", "TZ": "Europe/Berlin"}
        for proxy in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"):
            self.env.pop(proxy, None)

    def fresh(self):
        shutil.rmtree(self.home, ignore_errors=True)
        self.home.mkdir(parents=True)

    def read(self) -> float:
        """info by address: a sync, then opening the cache."""
        return run_timed([self.program, "info", self.address, "--user", USER, "--allow-http"], self.env,
                         stdin_text=PASSWORD + "\n")

    def offline_argv(self) -> list[str]:
        return [self.program, "info", self.address, "--user", USER, "--offline"]

    def folder_argv(self) -> list[str]:
        return [self.program, "info", str(self.cache_folder())]

    def cache_folder(self) -> Path:
        folders = [p for p in (self.home / "cache" / "Datolino").iterdir() if p.is_dir()]
        assert len(folders) == 1, folders
        return folders[0]

    def cached_events(self) -> int:
        return sum(1 for name in CALENDARS for _ in (self.cache_folder() / name).glob("*.ics"))


def count_on_server(server: Radicale) -> dict[str, int]:
    """The events Radicale shows per calendar. Its caches are filled on the way as a PUT of each
    item would have filled them (items parsed, a sync history entry each)."""
    counts = {}
    for name in CALENDARS:
        status, _ = server.request("REPORT", f"{server.home}{name}/", sync_collection(),
                                   {"Depth": "0", "Content-Type": "application/xml"})
        assert status == 207, status
        status, body = server.request("REPORT", f"{server.home}{name}/", CALENDAR_QUERY,
                                      {"Depth": "1", "Content-Type": "application/xml"})
        assert status == 207, (status, body[:300])
        counts[name] = sum(1 for data in ET.fromstring(body).iter("{urn:ietf:params:xml:ns:caldav}calendar-data")
                           if "BEGIN:VEVENT" in (data.text or ""))
    return counts


class EventChanger:
    """Changes one event on the server, a new summary each time."""

    def __init__(self, server: Radicale, text: str, calendar: str = CALENDARS[0], file: str = "e00000.ics"):
        self.server, self.text, self.path, self.n = server, text, f"{server.home}{calendar}/{file}", 0

    def change(self):
        self.n += 1
        text = self.text.replace("\r\nSUMMARY:", f"\r\nSUMMARY:Geändert {self.n} ", 1)
        status, _ = self.server.request("PUT", self.path, text, {"Content-Type": "text/calendar"})
        assert status in (201, 204), status


class Vdirsyncer:
    def __init__(self, work: Path, address: str):
        self.work, self.address = work, address

    def fresh(self):
        shutil.rmtree(self.work, ignore_errors=True)
        (self.work / "local").mkdir(parents=True)
        (self.work / "password").write_text(PASSWORD + "\n")
        (self.work / "config").write_text(f"""[general]
status_path = "{self.work / 'status'}"

[pair bench]
a = "server"
b = "local"
collections = ["from a"]

[storage server]
type = "caldav"
url = "{self.address}"
username = "{USER}"
password.fetch = ["command", "cat", "{self.work / 'password'}"]

[storage local]
type = "filesystem"
path = "{self.work / 'local'}"
fileext = ".ics"
""")
        # discover asks whether to make each local collection
        subprocess.run(self.argv("discover"), input="y\n" * (len(CALENDARS) + 2), text=True, check=True,
                       capture_output=True)

    def argv(self, command: str) -> list[str]:
        return ["vdirsyncer", "-c", str(self.work / "config"), command]

    def sync(self) -> float:
        return run_timed(self.argv("sync"))

    def events(self) -> int:
        return sum(1 for _ in (self.work / "local").glob("*/*.ics"))


def interleaved(commands: dict[str, list[str]], env: dict, runs: int) -> dict[str, float]:
    """Medians of fresh processes, their runs taken turn about so that load falls on all alike."""
    names = list(commands)
    times = {name: [] for name in names}
    for name in names:
        run_timed(commands[name], env)  # page cache, dynamic loader
    for round_ in range(runs):
        turn = round_ % len(names)
        for name in names[turn:] + names[:turn]:
            times[name].append(run_timed(commands[name], env))
    return {name: statistics.median(values) for name, values in times.items()}


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True, type=Path, help="build folder with bin/datolino-cli and bin/gendbdat")
    parser.add_argument("--events", type=int, default=10000, help="events per calendar (three calendars)")
    parser.add_argument("--runs", type=int, default=3, help="runs of each sync")
    parser.add_argument("--warm-runs", type=int, default=15, help="runs of the warm-cache and folder openings")
    parser.add_argument("--quick", action="store_true", help="smoke check: 300 events, one run")
    parser.add_argument("--vdirsyncer-runs", type=int, default=1, help="runs of vdirsyncer (0: none)")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    args = parser.parse_args()
    if args.quick:
        args.events, args.runs, args.warm_runs, args.vdirsyncer_runs = 300, 1, 3, min(args.vdirsyncer_runs, 1)
    build = args.build.resolve()
    for tool in ["radicale", "curl"] + (["vdirsyncer"] if args.vdirsyncer_runs else []):
        if not shutil.which(tool):
            sys.exit(f"net-bench: {tool} is missing (apt-get install {tool})")

    work = Path(tempfile.mkdtemp(prefix="datolino-net-bench-"))
    # The server's storage in memory where there is some: filling its caches (an fsync a file) is
    # no part of what is measured, and our cache stays on the disk.
    store = Path(tempfile.mkdtemp(prefix="datolino-net-bench-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None))
    server = None
    try:
        print(f"Kalender: 3 x {args.events} Termine, je eine Ressource; Läufe: {args.runs}", flush=True)
        events = event_resources(build, work, 3 * args.events)
        calendars = {name: events[i::3] for i, name in enumerate(CALENDARS)}
        server = Radicale(work, store / "store", calendars)
        counts = count_on_server(server)  # also fills Radicale's item cache before anything is timed
        if any(n != args.events for n in counts.values()):
            sys.exit(f"net-bench: Radicale shows {counts}, not {args.events} each")
        print(f"Radicale auf Port {server.port} zeigt {counts}", flush=True)

        rows = []
        floors, size = [], 0
        queries = {name: CALENDAR_QUERY for name in CALENDARS}
        for _ in range(args.runs):
            seconds, size = curl_reports(server, work, queries, "1")
            floors.append(seconds)
        floor = statistics.median(floors)
        rows.append(("curl: 3 x calendar-query (Boden)", floor, f"{size / 1e6:.1f} MB"))

        ours = Datolino(build, work / "home", server.address)
        changer = EventChanger(server, calendars[CALENDARS[0]][0])
        times = {key: [] for key in ("first", "second", "changed", "unchanged", "floor-sync")}
        for _ in range(args.runs):
            ours.fresh()
            times["first"].append(ours.read())
            if ours.cached_events() != 3 * args.events:
                sys.exit(f"net-bench: the cache holds {ours.cached_events()} events, not {3 * args.events}")
            times["second"].append(ours.read())
            changer.change()
            times["changed"].append(ours.read())
            times["unchanged"].append(ours.read())
            # The server's own floor of such a sync: a sync-collection from the present token each.
            tokens = sync_tokens(server)
            changer.change()
            times["floor-sync"].append(curl_reports(server, work, {n: sync_collection(t) for n, t in tokens.items()}, "0")[0])
            ours.read()
        median = {key: statistics.median(values) for key, values in times.items()}
        warm = interleaved({"offline": ours.offline_argv(), "folder": ours.folder_argv()}, ours.env, args.warm_runs)

        rows.append(("datolino-cli info: erstes Lesen", median["first"],
                     f"{median['first'] / floor:.2f} x Boden (Ziel <= 1.5)"))
        rows.append(("datolino-cli info: zweiter Sync (Sync-Token)", median["second"], ""))
        rows.append(("curl: 3 x sync-collection ab Token (Boden)", median["floor-sync"], ""))
        rows.append(("datolino-cli info: Sync nach 1 Änderung", median["changed"],
                     f"{median['changed'] / 0.3:.2f} x 0.3 s (Ziel <= 1); "
                     f"{median['changed'] / (median['floor-sync'] + warm['folder']):.2f} x (Boden + Ordner öffnen)"))
        rows.append(("  davon Sync allein (- Ordner öffnen)", median["changed"] - warm["folder"],
                     f"{(median['changed'] - warm['folder']) / 0.3:.2f} x 0.3 s"))
        rows.append(("datolino-cli info: Sync ohne Änderung", median["unchanged"], ""))
        rows.append(("datolino-cli info --offline (Cache)", warm["offline"],
                     f"{warm['offline'] / warm['folder']:.2f} x Ordner (Ziel ~ 1)"))
        rows.append(("datolino-cli info CACHE-ORDNER", warm["folder"], ""))

        if args.vdirsyncer_runs:
            vdir = Vdirsyncer(work / "vdirsyncer", server.address)
            vfirsts, vchanged = [], []
            for _ in range(args.vdirsyncer_runs):
                vdir.fresh()
                vfirsts.append(vdir.sync())
                if vdir.events() != 3 * args.events:
                    sys.exit(f"net-bench: vdirsyncer holds {vdir.events()} events, not {3 * args.events}")
                changer.change()
                vchanged.append(vdir.sync())
            vfirst = statistics.median(vfirsts)
            rows.append(("vdirsyncer sync: erstes Lesen", vfirst, f"{vfirst / floor:.2f} x Boden"))
            rows.append(("vdirsyncer sync: nach 1 Änderung", statistics.median(vchanged), ""))

        width = max(len(r[0]) for r in rows)
        print(f"\n{'Messung (Median)':<{width}}  {'Sekunden':>9}  Verhältnis")
        for name, seconds, note in rows:
            print(f"{name:<{width}}  {seconds:9.3f}  {note}")
    finally:
        if server:
            server.stop()
        if args.keep:
            print(f"Arbeitsordner: {work}, Radicales Speicher: {store}")
        else:
            shutil.rmtree(work, ignore_errors=True)
            shutil.rmtree(store, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
