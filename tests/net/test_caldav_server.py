#!/usr/bin/env python3
"""An account on a real CalDAV server (Debian's Radicale or Xandikos on 127.0.0.1, Radicale also
behind TLS with a certificate from a test CA made here) opened by its address shows exactly what the
same calendars show as a local folder; changes on the server arrive with the next sync; a stopped
server leaves the cache shown with status 4; the password reaches no file; a certificate that does
not verify is refused with its fingerprint, and accepted under another name once confirmed.

Usage: test_caldav_server.py DATOLINO_CLI GENDBDAT radicale|radicale-tls|xandikos"""
import base64
import collections
import hashlib
import http.client
import re
import ssl
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from calendars import Checks, Cli, folder_name, free_port, port_open, split_export, wait_until, write_local_folder

USER, PASSWORD = "alice", "Kolibri-7f3a-geheim"


def make_test_ca(work: Path) -> Path:
    """A CA of this test alone and a certificate from it for 127.0.0.1 (and no other name)."""
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Datolino Test-CA",
            "-keyout", str(work / "ca.key"), "-out", str(work / "ca.pem"))
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
            "-keyout", str(work / "server.key"), "-out", str(work / "server.csr"))
    (work / "san.cnf").write_text("subjectAltName=IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", str(work / "server.csr"), "-CA", str(work / "ca.pem"), "-CAkey", str(work / "ca.key"),
            "-CAcreateserial", "-days", "2", "-extfile", str(work / "san.cnf"), "-out", str(work / "server.pem"))
    return work / "ca.pem"


class Server:
    """A CalDAV server of the test, bounded in time: it ends by itself should the test be killed."""
    scheme = "http"
    home = "/"
    user: str | None = None

    def __init__(self, work: Path):
        self.work = work
        self.port = free_port()
        self.log = open(work / "server.log", "w")
        self.process = None
        self.ssl_context = None

    def start(self):
        self.process = subprocess.Popen(["timeout", "300", *self.command()], stdout=self.log, stderr=subprocess.STDOUT)
        wait_until(lambda: port_open(self.port), "the server listens")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)
        wait_until(lambda: not port_open(self.port), "the server stopped")

    def request(self, method: str, path: str, body: str = "", headers: dict | None = None) -> int:
        if self.scheme == "https":
            connection = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=30, context=self.ssl_context)
        else:
            connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        extra = dict(headers or {})
        if self.user:
            extra["Authorization"] = "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
        connection.request(method, path, body.encode(), extra)
        status = connection.getresponse().status
        connection.close()
        return status


class Radicale(Server):
    home = f"/{USER}/"
    user = USER

    def __init__(self, work: Path, tls: bool):
        super().__init__(work)
        (work / "users").write_text(f"{USER}:{PASSWORD}\n")
        tls_lines = ""
        if tls:
            self.scheme = "https"
            self.ca = make_test_ca(work)
            self.ssl_context = ssl.create_default_context(cafile=str(self.ca))
            tls_lines = f"ssl = True\ncertificate = {work / 'server.pem'}\nkey = {work / 'server.key'}\n"
        (work / "config").write_text(f"""[server]
hosts = 127.0.0.1:{self.port}
{tls_lines}[auth]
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
        self.start()

    def command(self):
        return ["radicale", "--config", str(self.work / "config")]


class Xandikos(Server):
    home = "/user/calendars/"

    def __init__(self, work: Path):
        super().__init__(work)
        self.start()

    def command(self):
        return ["xandikos", "--defaults", "-d", str(self.work / "store"), "-l", "127.0.0.1", "-p", str(self.port)]


def mkcalendar(server: Server, folder: str, name: str):
    body = ('<?xml version="1.0" encoding="utf-8"?><c:mkcalendar xmlns:d="DAV:" '
            'xmlns:c="urn:ietf:params:xml:ns:caldav"><d:set><d:prop><d:displayname>'
            f'{name}</d:displayname></d:prop></d:set></c:mkcalendar>')
    assert server.request("MKCALENDAR", f"{server.home}{folder}/", body, {"Content-Type": "application/xml"}) == 201


def put(server: Server, folder: str, file: str, text: str):
    status = server.request("PUT", f"{server.home}{folder}/{file}", text, {"Content-Type": "text/calendar"})
    assert status in (201, 204), status


def busiest_year(calendars) -> str:
    years = collections.Counter(m.group(1) for files in calendars.values() for text in files.values()
                                for m in re.finditer(r"\nDTSTART[^:]*:(\d{4})", text))
    return years.most_common(1)[0][0]


def cache_files(cache: Path) -> dict[str, bytes]:
    return {str(p.relative_to(cache)): p.read_bytes() for p in sorted(cache.rglob("*")) if p.is_file()}


def main() -> int:
    cli_program, gendbdat, kind = sys.argv[1], sys.argv[2], sys.argv[3]
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="datolino-net-") as temp:
        work = Path(temp)
        home = work / "home"
        home.mkdir()
        cli = Cli(cli_program, home)
        subprocess.run([gendbdat, "--records", "120", "--seed", "32", str(work / "termine.dbdat")], check=True,
                       capture_output=True)
        exported = cli.run("export-ics", str(work / "termine.dbdat"))
        assert exported.returncode in (0, 3), exported.stderr
        calendars = split_export(exported.stdout)
        assert len(calendars) >= 2, calendars.keys()
        local = work / "lokal"
        write_local_folder(local, calendars)

        server = Xandikos(work) if kind == "xandikos" else Radicale(work, tls=kind == "radicale-tls")
        if server.scheme == "https":
            cli.env["SSL_CERT_FILE"] = str(server.ca)
        for calendar, files in calendars.items():
            mkcalendar(server, folder_name(calendar), calendar)
            for name, text in files.items():
                put(server, folder_name(calendar), name, text)

        address = f"{server.scheme}://127.0.0.1:{server.port}/"
        login = [] if not server.user else ["--user", USER] + (["--allow-http"] if server.scheme == "http" else [])
        password = PASSWORD + "\n" if server.user else ""
        year = busiest_year(calendars)
        views = [["year", "{}", year], ["tasks", "{}", "--done"], ["search", "{}", "e"], ["agenda", "{}", "--from", f"01.01.{year}", "--days", "366"]]

        def same_as_local(when: str, *extra: str, status: int = 0, stdin: str | None = None):
            for view in views:
                args = [a.replace("{}", address) for a in view]
                got = cli.run(*args, *login, *extra, stdin=password if stdin is None else stdin)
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
        assert server.request("DELETE", f"{server.home}{folder_name(first)}/{deleted}") in (200, 204)
        del files[deleted]
        shutil.rmtree(local)
        write_local_folder(local, calendars)
        list(same_as_local("after changes on the server"))

        # A sync token the server no longer knows: the calendar is read again in full.
        for state in account.glob("*/.datolino-sync"):
            state.write_text(re.sub(r"(?m)^token\t.*$", "token\thttp://radicale.org/ns/sync/vergessen", state.read_text()))
        list(same_as_local("after an invalid sync token"))

        before = cache_files(cache)
        if server.user:
            # A wrong password: refused, the cache kept as it was.
            r = cli.run("tasks", address, *login, stdin="falsch\n")
            checks.equal(r.returncode, 1, "wrong password: exit status")
            checks.that("Anmeldung abgelehnt" in r.stderr, f"wrong password: stderr says so ({r.stderr.strip()})")
            checks.equal(cache_files(cache), before, "wrong password: the cache is kept")
        if server.user and server.scheme == "http":
            # A password over plain http only when allowed.
            r = cli.run("tasks", address, "--user", USER, stdin=PASSWORD + "\n")
            checks.equal(r.returncode, 1, "http with a password without --allow-http: exit status")
            checks.that("--allow-http" in r.stderr, f"http with a password: stderr names --allow-http ({r.stderr.strip()})")
        if server.scheme == "https":
            # A certificate from an issuer the system does not know, or for another name, is refused.
            # Refused with the certificate's fingerprint, also when the settings confirm another one.
            # Under another name, the confirmed certificate is accepted: its digest names the server.
            sha256 = hashlib.sha256(ssl.PEM_cert_to_DER_cert((work / "server.pem").read_text())).hexdigest()
            fingerprint = ":".join(sha256[i:i + 2] for i in range(0, 64, 2)).upper()
            settings = home / "config" / "Datolino" / "Datolino.ini"
            other_name = address.replace("127.0.0.1", "localhost")
            for url, env, reason, confirmed in [(address, {"SSL_CERT_FILE": ""}, "Aussteller", None),
                                                (other_name, {}, "anderen Namen", None),
                                                (other_name, {}, "anderen Namen", "0" * 64)]:
                settings.write_text(f"[Optionen]\nZertifikate=localhost:{server.port} {confirmed}\n" if confirmed else "")
                r = cli.run("tasks", url, *login, stdin=password, env=env)
                checks.equal(r.returncode, 1, f"certificate ({reason}, confirmed {confirmed}): exit status")
                checks.that("nicht sicher" in r.stderr and reason in r.stderr and fingerprint in r.stderr,
                            f"certificate ({reason}): refused with the reason and fingerprint ({r.stderr.strip()})")
            checks.equal(cache_files(cache), before, "a refused certificate: the cache is kept")
            settings.write_text(f"[Optionen]\nZertifikate=localhost:{server.port} {sha256}\n")
            r = cli.run("tasks", other_name, *login, "--done", stdin=password, env={"XDG_CACHE_HOME": str(work / "cache2")})
            expected = cli.run("tasks", str(local), "--done")
            checks.equal((r.returncode, r.stdout), (0, expected.stdout), f"the confirmed certificate ({r.stderr.strip()})")
            settings.unlink()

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
