#!/usr/bin/env python3
"""The passwords of calendar addresses in the Secret Service: with a gnome-keyring of the test's own
in a D-Bus session of its own (kept, read back, replaced, forgotten; in none of the keyring's files
in the clear; the command line takes the kept one when stdin has no line), and without any Secret
Service (nothing kept, and no waiting).

Usage: test_secret_store.py SECRET_STORE_CHECK DATOLINO_CLI   (status 77: skipped, the tools are missing)"""
import base64
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

from calendars import Checks, free_port

PASSWORDS = ["Erstes-Kolibri-91c2", "Zweites-Kolibri-5d0e", "Bleibendes-Kolibri-3a7f"]
KEYRING_PASSWORD = "Schluesselbund-8b41"
CALENDAR = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\nBEGIN:VEVENT\r\nUID:k1\r\n"
            "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260105\r\nSUMMARY:Blaue Tonne\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n")
LOGINS: list[str] = []


class Subscription(http.server.BaseHTTPRequestHandler):
    """A calendar behind a password: notes the credentials each request brings."""

    def log_message(self, *args):
        pass

    def do_GET(self):
        LOGINS.append(base64.b64decode(self.headers.get("Authorization", "Basic ")[6:]).decode())
        data = CALENDAR.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/calendar")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def private_env(home: Path) -> dict:
    env = {k: v for k, v in os.environ.items() if k not in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY")}
    run = home / "run"
    run.mkdir(mode=0o700)
    env.update(HOME=str(home), XDG_DATA_HOME=str(home / "data"), XDG_CONFIG_HOME=str(home / "config"),
               XDG_RUNTIME_DIR=str(run), LC_ALL="C.UTF-8")
    # Under AddressSanitizer: GIO's own allocations that outlive a D-Bus proxy are not the program's;
    # only the slow unwinding sees through GLib's frames to GIO.
    suppressions = f"suppressions={Path(__file__).with_name('glib-leaks.supp')}"
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), suppressions]))
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "fast_unwind_on_malloc=0"]))
    return env


def main() -> int:
    program, cli = sys.argv[1], sys.argv[2]
    missing = [tool for tool in ("dbus-run-session", "gnome-keyring-daemon") if not shutil.which(tool)]
    if missing:
        print("übersprungen: es fehlt", ", ".join(missing), "(Debian: dbus-daemon, gnome-keyring)")
        return 77
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="datolino-keyring-") as temp:
        # No session bus at all: nothing kept, and the answer comes without waiting for a service.
        none_home = Path(temp) / "ohne"
        none_home.mkdir()
        r = subprocess.run(["timeout", "20", program, "none"], env=private_env(none_home), capture_output=True,
                           text=True, timeout=30)
        checks.equal(r.returncode, 0, f"without a Secret Service ({r.stdout.strip()} {r.stderr.strip()})")

        # The check leaves the last password kept for the subscription, which the command line then
        # reads with --user and nothing on stdin.
        server = http.server.ThreadingHTTPServer(("127.0.0.1", free_port()), Subscription)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        address = f"http://127.0.0.1:{server.server_address[1]}/muell.ics"
        home = Path(temp) / "mit"
        home.mkdir()
        # The keyring's password is the first line of stdin, the check's passwords the others.
        script = ('IFS= read -r keyring; printf %s "$keyring" | gnome-keyring-daemon --unlock --components=secrets '
                  '>/dev/null || exit 3; "$0" keyring "$1" || exit 1; '
                  'exec "$2" year "$3" 2026 --user carla --allow-http </dev/null')
        r = subprocess.run(["timeout", "60", "dbus-run-session", "--", "sh", "-c", script, program, address, cli,
                            address.replace("http:", "webcal:")],
                           input="\n".join([KEYRING_PASSWORD, *PASSWORDS]) + "\n", env=private_env(home),
                           capture_output=True, text=True, timeout=90)
        server.shutdown()
        checks.equal(r.returncode, 0, f"with a keyring ({r.stdout.strip()} {r.stderr.strip()})")
        checks.that("Blaue Tonne" in r.stdout, "the command line opens the calendar with the kept password")
        checks.equal(LOGINS, [f"carla:{PASSWORDS[2]}"], "the command line sends the kept password")
        files = [p for p in home.rglob("*") if p.is_file()]
        checks.that(any(p.parent.name == "keyrings" for p in files), f"the keyring is a file of the home ({files})")
        for password in PASSWORDS + [KEYRING_PASSWORD]:
            holding = [str(p) for p in files if password.encode() in p.read_bytes()]
            checks.equal(holding, [], "no file holds a password in the clear")
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
