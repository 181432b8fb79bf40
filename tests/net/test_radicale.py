#!/usr/bin/env python3
"""An account on a real CalDAV server (Debian's Radicale on 127.0.0.1) opened by its address shows
exactly what the same calendars show as a local folder; changes on the server arrive with the next
sync; a stopped server leaves the cache shown with status 4; the password reaches no file.

Usage: test_radicale.py DATOLINO_CLI GENDBDAT"""
import base64
import collections
import http.client
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from calendars import Checks, Cli, folder_name, free_port, port_open, split_export, wait_until, write_local_folder

USER, PASSWORD = "alice", "Kolibri-7f3a-geheim"


class Radicale:
    def __init__(self, work: Path):
        self.port = free_port()
        (work / "users").write_text(f"{USER}:{PASSWORD}\n")
        (work / "config").write_text(f"""[server]
hosts = 127.0.0.1:{self.port}
[auth]
type = htpasswd
htpasswd_filename = {work / "users"}
htpasswd_encryption = plain
[rights]
type = owner_only
[storage]
filesystem_folder = {work / "store"}
[logging]
level = warning
""")
        self.config = work / "config"
        self.log = open(work / "radicale.log", "w")
        self.process = None
        self.start()

    def start(self):
        # Bounded: the server ends by itself should the test be killed before it stops it.
        self.process = subprocess.Popen(["timeout", "300", "radicale", "--config", str(self.config)],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        wait_until(lambda: port_open(self.port), "Radicale listens")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)
        wait_until(lambda: not port_open(self.port), "Radicale stopped")

    def request(self, method: str, path: str, body: str = "", headers: dict | None = None) -> int:
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        auth = base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
        connection.request(method, path, body.encode(), {"Authorization": "Basic " + auth, **(headers or {})})
        status = connection.getresponse().status
        connection.close()
        return status


def mkcalendar(server: Radicale, folder: str, name: str):
    body = ('<?xml version="1.0" encoding="utf-8"?><c:mkcalendar xmlns:d="DAV:" '
            'xmlns:c="urn:ietf:params:xml:ns:caldav"><d:set><d:prop><d:displayname>'
            f'{name}</d:displayname></d:prop></d:set></c:mkcalendar>')
    assert server.request("MKCALENDAR", f"/{USER}/{folder}/", body, {"Content-Type": "application/xml"}) == 201


def put(server: Radicale, folder: str, file: str, text: str):
    status = server.request("PUT", f"/{USER}/{folder}/{file}", text, {"Content-Type": "text/calendar"})
    assert status in (201, 204), status


def busiest_year(calendars) -> str:
    years = collections.Counter(m.group(1) for files in calendars.values() for text in files.values()
                                for m in re.finditer(r"\nDTSTART[^:]*:(\d{4})", text))
    return years.most_common(1)[0][0]


def cache_files(cache: Path) -> dict[str, bytes]:
    return {str(p.relative_to(cache)): p.read_bytes() for p in sorted(cache.rglob("*")) if p.is_file()}


def main() -> int:
    cli_program, gendbdat = sys.argv[1], sys.argv[2]
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="datolino-net-") as temp:
        work = Path(temp)
        home = work / "home"
        home.mkdir()
        cli = Cli(cli_program, home)
        subprocess.run([gendbdat, "--records", "120", "--seed", "32", str(work / "termine.dbdat")], check=True,
                       stdout=subprocess.DEVNULL)
        exported = cli.run("export-ics", str(work / "termine.dbdat"))
        assert exported.returncode in (0, 3), exported.stderr
        calendars = split_export(exported.stdout)
        assert len(calendars) >= 2, calendars.keys()
        local = work / "lokal"
        write_local_folder(local, calendars)

        server = Radicale(work)
        for calendar, files in calendars.items():
            mkcalendar(server, folder_name(calendar), calendar)
            for name, text in files.items():
                put(server, folder_name(calendar), name, text)

        address = f"http://127.0.0.1:{server.port}/"
        login = ["--user", USER, "--allow-http"]
        year = busiest_year(calendars)
        views = [["year", "{}", year], ["tasks", "{}", "--done"], ["search", "{}", "e"], ["agenda", "{}", "--from", f"01.01.{year}", "--days", "366"]]

        def same_as_local(when: str, *extra: str, status: int = 0, stdin: str = PASSWORD + "\n"):
            for view in views:
                args = [a.replace("{}", address) for a in view]
                got = cli.run(*args, *login, *extra, stdin=stdin)
                expected = cli.run(*[a.replace("{}", str(local)) for a in view])
                checks.that(expected.returncode == 0 and expected.stdout.strip() != "", f"{view[0]}: local folder shows something")
                checks.equal(got.returncode, status, f"{when}: {view[0]} exit status ({got.stderr.strip()})")
                checks.equal(got.stdout, expected.stdout, f"{when}: {view[0]} by address as the local folder")
                yield got

        # The first read, then a sync that finds nothing new.
        for r in same_as_local("first sync"):
            checks.equal(r.stderr, "", "first sync: nothing on stderr")
        cache = home / "cache" / "Datolino"
        account = next(cache.iterdir())
        for folder in [cache, account, *[p for p in account.iterdir() if p.is_dir()]]:
            checks.equal(folder.stat().st_mode & 0o777, 0o700, f"{folder} is private")
        checks.that(all(PASSWORD.encode() not in data for data in cache_files(home).values()),
                    "the password is in no file of the home or the cache")

        # Changed, added and deleted on the server (and the same in the local folder).
        first = next(iter(calendars))
        files = calendars[first]
        changed, deleted = sorted(files)[0], sorted(files)[1]
        files[changed] = files[changed].replace("\r\nSUMMARY:", "\r\nSUMMARY:Geändert ", 1)
        put(server, folder_name(first), changed, files[changed])
        added = "e99999.ics"
        files[added] = files[changed].replace("\r\nUID:", "\r\nUID:neu-", 1).replace("SUMMARY:Geändert ", "SUMMARY:Neu ")
        put(server, folder_name(first), added, files[added])
        assert server.request("DELETE", f"/{USER}/{folder_name(first)}/{deleted}") in (200, 204)
        del files[deleted]
        shutil.rmtree(local)
        write_local_folder(local, calendars)
        list(same_as_local("after changes on the server"))

        # A sync token the server no longer knows: the calendar is read again in full.
        for state in account.glob("*/.datolino-sync"):
            state.write_text(re.sub(r"(?m)^token\t.*$", "token\thttp://radicale.org/ns/sync/vergessen", state.read_text()))
        list(same_as_local("after an invalid sync token"))

        # A wrong password: refused, the cache kept as it was.
        before = cache_files(cache)
        r = cli.run("tasks", address, *login, stdin="falsch\n")
        checks.equal(r.returncode, 1, "wrong password: exit status")
        checks.that("Anmeldung abgelehnt" in r.stderr, f"wrong password: stderr says so ({r.stderr.strip()})")
        checks.equal(cache_files(cache), before, "wrong password: the cache is kept")

        # A password over plain http only when allowed.
        r = cli.run("tasks", address, "--user", USER, stdin=PASSWORD + "\n")
        checks.equal(r.returncode, 1, "http with a password without --allow-http: exit status")
        checks.that("--allow-http" in r.stderr, f"http with a password: stderr names --allow-http ({r.stderr.strip()})")

        # --offline reads the cache without the server, which is then stopped.
        server.stop()
        list(same_as_local("--offline", "--offline", stdin=""))
        for r in same_as_local("server stopped", status=4):
            checks.that(re.search(r"Server nicht erreichbar – Stand von \d\d:\d\d\n", r.stderr) is not None,
                        f"server stopped: the note on stderr ({r.stderr.strip()})")
        checks.equal(cache_files(cache), before, "server stopped: the cache is kept")
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
