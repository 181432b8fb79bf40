#!/usr/bin/env python3
"""A hostile server of the tests (127.0.0.1 only, ends with the test): credentials do not follow a
redirect to another host, XML tricks (an entity bomb, an external entity naming a local file,
deeply nested XML) are refused without reading anything, a body that never ends times out, a
resource that vanishes between listing and reading is left out, names from the server stay inside
the cache, a subscription is asked again with If-None-Match, and a self-signed certificate is refused
with its fingerprint, accepted once its digest is confirmed in the settings, and refused before any
request when the confirmed digest is another's.

Usage: test_hostile_server.py DATOLINO_CLI"""
import hashlib
import http.server
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

from calendars import Checks, Cli, free_port

PORT = free_port()
SECRET = Path(tempfile.mkdtemp(prefix="datolino-secret-")) / "geheim.txt"
SECRET.write_text("STRENG-GEHEIM-4711")
RELEASE = threading.Event()  # lets the endless body end when the test is done
SEEN: list[tuple[str, str, dict]] = []

CALENDAR = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\nX-WR-CALNAME:Müllabfuhr\r\n"
            "BEGIN:VEVENT\r\nUID:{uid}\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:2026{day}\r\n"
            "SUMMARY:{summary}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
MULTISTATUS = '<?xml version="1.0" encoding="utf-8"?>\n{doctype}<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">{body}</d:multistatus>'
COLLECTION = ('<d:response><d:href>/vanish/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/>'
              '</d:resourcetype><d:displayname>Verschwindend</d:displayname><c:supported-calendar-component-set>'
              '<c:comp name="VEVENT"/></c:supported-calendar-component-set></d:prop><d:status>HTTP/1.1 200 OK</d:status>'
              '</d:propstat></d:response>')


def member(href: str, etag: str, data: str | None = None, status: int = 200) -> str:
    if status != 200:
        return f"<d:response><d:href>{href}</d:href><d:status>HTTP/1.1 {status} Gone</d:status></d:response>"
    calendar = f"<c:calendar-data>{data}</c:calendar-data>" if data else ""
    return (f"<d:response><d:href>{href}</d:href><d:propstat><d:prop><d:getetag>{etag}</d:getetag>{calendar}"
            f"</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>")


class Hostile(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status: int, body: str = "", content_type: str = "application/xml; charset=utf-8", headers=()):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        request = self.rfile.read(length).decode() if length else ""
        SEEN.append((self.command, self.path, dict(self.headers)))
        p = self.path
        if p.startswith("/redirect/"):
            self.answer(302, headers=[("Location", f"http://localhost:{PORT}/landing/")])
        elif p.startswith("/landing/"):
            self.answer(401, headers=[("WWW-Authenticate", 'Basic realm="x"')])
        elif p.startswith("/bomb/"):
            lol = '<!DOCTYPE d [<!ENTITY a "aaaaaaaaaa">' + "".join(
                f'<!ENTITY {chr(98 + i)} "{("&" + chr(97 + i) + ";") * 10}">' for i in range(9)) + "]>"
            self.answer(207, MULTISTATUS.format(doctype=lol, body="<d:response><d:href>/bomb/</d:href><d:propstat><d:prop>"
                                                "<d:displayname>&j;</d:displayname></d:prop></d:propstat></d:response>"))
        elif p.startswith("/xxe/"):
            doctype = f'<!DOCTYPE d [<!ENTITY x SYSTEM "file://{SECRET}">]>'
            self.answer(207, MULTISTATUS.format(doctype=doctype, body=COLLECTION.replace("Verschwindend", "&x;")))
        elif p.startswith("/deep/"):
            self.answer(207, MULTISTATUS.format(doctype="", body="<d:response>" * 50000 + "</d:response>" * 50000))
        elif p.startswith("/endless/"):
            self.send_response(207)
            self.send_header("Content-Type", "application/xml")
            self.send_header("Content-Length", str(1 << 30))
            self.end_headers()
            self.wfile.write(b'<?xml version="1.0"?><d:multistatus xmlns:d="DAV:">')
            self.wfile.flush()
            RELEASE.wait(60)
            self.close_connection = True
        elif p.startswith("/sub.ics"):
            if self.headers.get("If-None-Match") == '"v1"':
                self.answer(304, headers=[("ETag", '"v1"')])
            else:
                self.answer(200, CALENDAR.format(uid="s1", day="0105", summary="Gelbe Tonne"), "text/calendar",
                            [("ETag", '"v1"')])
        elif p.startswith("/vanish/"):
            self.vanishing_collection(request)
        else:
            self.answer(404)

    def vanishing_collection(self, request: str):
        depth = self.headers.get("Depth")
        if self.command == "PROPFIND" and depth == "0":
            self.answer(207, MULTISTATUS.format(doctype="", body=COLLECTION))
        elif self.command == "PROPFIND":
            self.answer(207, MULTISTATUS.format(doctype="", body=COLLECTION + member("/vanish/da.ics", '"1"') +
                                                member("/vanish/weg.ics", '"1"') +
                                                member("/vanish/..%2F..%2F..%2Fboese.ics", '"1"')))
        elif self.command == "REPORT" and "calendar-multiget" in request:
            self.answer(207, MULTISTATUS.format(doctype="", body=(
                member("/vanish/da.ics", '"1"', CALENDAR.format(uid="d1", day="0301", summary="Bleibt")) +
                member("/vanish/weg.ics", "", status=404) +
                member("/vanish/..%2F..%2F..%2Fboese.ics", '"1"', CALENDAR.format(uid="b1", day="0302", summary="Böse")))))
        else:
            self.answer(403, '<d:error xmlns:d="DAV:"><d:supported-report/></d:error>')

    do_GET = do_PROPFIND = do_REPORT = handle_any


def self_signed(work: Path) -> tuple[ssl.SSLContext, str]:
    """A TLS context with a self-signed certificate for 127.0.0.1, and the certificate's SHA-256."""
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", str(work / "tls.key"),
                    "-out", str(work / "tls.pem")], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(work / "tls.pem", work / "tls.key")
    der = ssl.PEM_cert_to_DER_cert((work / "tls.pem").read_text())
    return context, hashlib.sha256(der).hexdigest()


def fingerprint(sha256: str) -> str:
    return ":".join(sha256[i:i + 2] for i in range(0, len(sha256), 2)).upper()


def check_certificates(checks: Checks, cli: Cli, home: Path):
    """A self-signed certificate: refused with its fingerprint, accepted when the settings hold its
    digest (for the address's server, whatever name the certificate gives), and with another digest
    refused within the handshake, before any request."""
    context, sha256 = self_signed(home)
    port = free_port()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Hostile)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    settings = home / "config" / "Datolino" / "Datolino.ini"
    settings.parent.mkdir(parents=True, exist_ok=True)
    login = ["--user", "alice"]
    cases = [  # host in the address, the settings' confirmed digest for it, accepted
        ("127.0.0.1", None, False),
        ("127.0.0.1", sha256, True),
        ("localhost", sha256, True),  # the certificate names 127.0.0.1: its digest is what counts
        ("127.0.0.1", hashlib.sha256(b"ein anderes Zertifikat").hexdigest(), False),
    ]
    for host, confirmed, accepted in cases:
        settings.write_text(f"[Optionen]\nZertifikate={host}:{port} {confirmed}\n" if confirmed else "[Optionen]\n")
        before = len(SEEN)
        r = cli.run("search", f"https://{host}:{port}/vanish/", "e", *login, stdin="Passwort-der-Adresse\n")
        what = f"certificate at {host}, confirmed {bool(confirmed)}"
        if accepted:
            checks.equal(r.returncode, 0, f"{what}: accepted ({r.stderr.strip()})")
            checks.that("Bleibt" in r.stdout, f"{what}: the calendar is shown")
            checks.that(len(SEEN) > before and all("Authorization" in h for _, _, h in SEEN[before:]),
                        f"{what}: the requests reached the server with the credentials")
        else:
            checks.equal(r.returncode, 1, f"{what}: refused")
            checks.that("nicht sicher" in r.stderr and "selbst ausgestellt" in r.stderr,
                        f"{what}: refused with the reason ({r.stderr.strip()})")
            checks.that(f"127.0.0.1:{port}" in r.stderr and fingerprint(sha256) in r.stderr,
                        f"{what}: the server and the certificate's fingerprint are shown")
            checks.equal(len(SEEN), before, f"{what}: no request reached the server")
    settings.unlink()
    server.shutdown()


def main() -> int:
    checks = Checks()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Hostile)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{PORT}"
    with tempfile.TemporaryDirectory(prefix="datolino-hostile-") as temp:
        home = Path(temp)
        cli = Cli(sys.argv[1], home)
        cli.env["DATOLINO_NET_TIMEOUT"] = "2"
        login = ["--user", "alice", "--allow-http"]

        # Credentials go to the address's host, not to the host it redirects to.
        r = cli.run("tasks", f"{base}/redirect/", *login, stdin="Passwort-der-Adresse\n")
        sent = {path: "Authorization" in headers for _, path, headers in SEEN}
        checks.that(sent.get("/redirect/") is True, "the address itself gets the credentials")
        checks.equal(sent.get("/landing/"), False, "the other host gets no credentials")
        checks.equal(r.returncode, 1, "redirect to another host: exit status")

        # XML tricks: refused, nothing read or written from them.
        for name in ("bomb", "xxe", "deep"):
            r = cli.run("tasks", f"{base}/{name}/", timeout=30)
            checks.equal(r.returncode, 1, f"{name}: exit status")
            checks.that("unlesbare WebDAV-Antwort" in r.stderr, f"{name}: refused as unreadable ({r.stderr.strip()})")
            checks.that("STRENG-GEHEIM" not in r.stdout + r.stderr, f"{name}: the local file is not read")

        # A body that never ends: given up after the stall time, not waited on forever.
        r = cli.run("tasks", f"{base}/endless/", timeout=40)
        checks.equal(r.returncode, 1, "endless body: exit status")
        checks.that("antwortet nicht" in r.stderr, f"endless body: a timeout ({r.stderr.strip()})")

        # Listed, then gone when read: left out. A name that would climb out of the cache stays in it.
        r = cli.run("search", f"{base}/vanish/", "e")
        checks.equal(r.returncode, 0, f"vanishing resource: exit status ({r.stderr.strip()})")
        checks.that("Bleibt" in r.stdout and "Böse" in r.stdout, f"the remaining resources are shown ({r.stdout})")
        outside = [p for p in home.rglob("*boese*") if p.parent.name != "vanish"]
        checks.equal(outside, [], "a name from the server stays in its calendar's folder")

        # A subscription: read, then asked again only if it changed.
        first = cli.run("year", f"webcal://127.0.0.1:{PORT}/sub.ics", "2026")
        checks.equal(first.returncode, 0, f"subscription: exit status ({first.stderr.strip()})")
        checks.that("Gelbe Tonne" in first.stdout, "subscription: its event is shown")
        names = list(home.rglob("sub/displayname"))
        checks.that(len(names) == 1 and names[0].read_text() == "Müllabfuhr\n", "subscription: named by X-WR-CALNAME")
        second = cli.run("year", f"webcal://127.0.0.1:{PORT}/sub.ics", "2026")
        asked = [headers.get("If-None-Match") for method, path, headers in SEEN if path == "/sub.ics"]
        checks.equal(asked[-1], '"v1"', "subscription: asked again with If-None-Match")
        checks.equal((second.returncode, second.stdout), (0, first.stdout), "subscription: unchanged after a 304")

        if shutil.which("openssl"):
            check_certificates(checks, cli, home)
        else:
            print("übersprungen: die Zertifikate (openssl fehlt)")
    RELEASE.set()
    server.shutdown()
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
