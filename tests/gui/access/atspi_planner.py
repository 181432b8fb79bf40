#!/usr/bin/env python3
"""Reads the wall planner and the year list of the running program over AT-SPI, as Orca does.

Outer run: starts Xvfb and a D-Bus session of its own and runs itself inside. Inner run: starts
Datolino with an example file, switches to the planner through its menu, prints the accessible
tree of one planner cell and checks its name and the year list's. Exit code 77: a tool is missing.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WEEKDAYS = ["Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"]


def outer(program, example):
    missing = [tool for tool in ("Xvfb", "dbus-run-session") if not shutil.which(tool)]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi2-core")
    # The bindings come with the system's Python, which need not be the one running this.
    python = next((candidate for candidate in (sys.executable, "/usr/bin/python3")
                   if os.path.exists(candidate)
                   and subprocess.run([candidate, "-c", "import pyatspi"], capture_output=True).returncode == 0), None)
    if python is None:
        missing.append("python3-pyatspi")
    if missing:
        print("SKIP: AT-SPI test needs " + ", ".join(missing))
        return SKIP
    display = None
    xvfb = None
    for number in range(120, 160):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            if xvfb.poll() is not None:
                break
            time.sleep(0.05)
        if xvfb.poll() is None and os.path.exists(f"/tmp/.X11-unix/X{number}"):
            display = f":{number}"
            break
    if not display:
        print("FAIL: no X display could be started")
        return 1
    try:
        with tempfile.TemporaryDirectory() as config:
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       QT_ACCESSIBILITY="1", XDG_CONFIG_HOME=config, NO_AT_BRIDGE="0")
            env.pop("WAYLAND_DISPLAY", None)
            inner = subprocess.run(["dbus-run-session", "--", python, __file__, "--inner", program, example],
                                   env=env, timeout=100)
            return inner.returncode
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)


def wait_for(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    raise SystemExit(f"FAIL: {what} not found within {seconds} s")


def walk(node, depth=0, limit=12):
    if node is None or depth > limit:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    # The planner's cells are reached through its table, not walked one by one.
    if node.getRoleName() == "table":
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1, limit)


def find(app, role, predicate):
    for node in walk(app):
        try:
            if node.getRoleName() == role and predicate(node.name or ""):
                return node
        except Exception:
            continue
    return None


def describe(node):
    states = sorted(s.value_nick for s in node.getState().getStates())
    return f"[{node.getRoleName()}] name={node.name!r} description={node.description!r} states={','.join(states)}"


def inner(program, example):
    import pyatspi

    process = subprocess.Popen([os.path.abspath(program), os.path.abspath(example)], stderr=subprocess.DEVNULL)
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and (app.name or "").lower() in ("datolino", "datolino-cli"):
                    return app
            return None

        app = wait_for("the program on the AT-SPI bus", application)
        item = wait_for("the menu item Jahresplaner",
                        lambda: find(app, "menu item", lambda name: name == "Jahresplaner"))
        item.queryAction().doAction(0)
        table = wait_for("the planner table", lambda: find(app, "table", lambda name: name.startswith("Jahresplaner ")))
        year = int(table.name.split()[-1])
        grid = table.queryTable()
        print(f"{describe(table)} rows={grid.nRows} columns={grid.nColumns}")
        cell = grid.getAccessibleAt(13, 11)  # 14 December
        print("  " + describe(cell))
        parent = cell.parent
        print(f"  parent: [{parent.getRoleName()}] {parent.name!r}; row {grid.getRowAtIndex(cell.getIndexInParent())}, "
              f"column {grid.getColumnAtIndex(cell.getIndexInParent())} ({grid.getColumnDescription(11)})")
        extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(f"  extents: x={extents.x} y={extents.y} w={extents.width} h={extents.height}")
        day = datetime.date(year, 12, 14)
        expected = f"{WEEKDAYS[day.weekday()]}, 14.12.{year}"
        if not cell.name.startswith(expected):
            raise SystemExit(f"FAIL: the cell of 14.12. is named {cell.name!r}, expected {expected!r} first")
        if day.weekday() == 0 and f"KW {day.isocalendar()[1]}" not in cell.name:
            raise SystemExit(f"FAIL: the Monday's cell names no week: {cell.name!r}")
        new_year = grid.getAccessibleAt(0, 0)
        print("  " + describe(new_year))
        if "Feiertag: Neujahr" not in new_year.name:
            raise SystemExit(f"FAIL: 1 January is not read as a holiday: {new_year.name!r}")

        # Pressing a cell selects its day and gives the planner the focus; the arrow keys move it
        # on. Each time the tools hear the new cell as focused, as Orca needs to read it.
        from gi.repository import GLib
        heard = []
        stray = []  # focus events of a view the user does not see

        def on_focus(event):
            if event.detail1 == 1 and event.source is not None and event.source.getRoleName() == "table cell":
                table = event.source.parent
                if table is not None and not (table.name or "").startswith("Jahresplaner"):
                    stray.append(event.source.name)
                else:
                    heard.append(event.source.name)

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        loop = GLib.MainLoop()
        steps = [lambda: grid.getAccessibleAt(14, 11).queryAction().doAction(0),
                 lambda: pyatspi.Registry.generateKeyboardEvent(0xff54, None, pyatspi.KEY_SYM)]  # Down

        def step():
            if steps:
                steps.pop(0)()
                return True
            loop.quit()
            return False

        GLib.timeout_add(1500, step)
        GLib.timeout_add(15000, loop.quit)
        loop.run()
        pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
        print("focus heard on: " + " | ".join(heard))
        if not any(name.startswith(f"{WEEKDAYS[datetime.date(year, 12, 15).weekday()]}, 15.12.{year}") for name in heard):
            raise SystemExit("FAIL: no focus event for the pressed cell of 15.12.")
        if not any(f"16.12.{year}" in name for name in heard):
            raise SystemExit("FAIL: no focus event for the cell the Down key moved to (16.12.)")
        if stray:
            raise SystemExit("FAIL: the hidden year list claimed the focus for: " + " | ".join(stray))

        # Back to the year list: its cells name weekday and full date.
        find(app, "menu item", lambda name: name == "Termine").queryAction().doAction(0)
        def year_list_table():
            for node in walk(app):
                try:
                    if node.getRoleName() == "table" and not (node.name or "").startswith("Jahresplaner"):
                        rows = node.queryTable()
                        if rows.nColumns == 3 and rows.nRows >= 365:
                            return node
                except Exception:
                    continue
            return None

        year_list = wait_for("the year list", year_list_table)
        rows = year_list.queryTable()
        doy = day.timetuple().tm_yday
        label = rows.getAccessibleAt(doy - 1, 0)
        entry = rows.getAccessibleAt(doy - 1, 2)
        print("year list " + describe(year_list))
        print("  " + describe(label))
        print("  " + describe(entry))
        if label.name != expected:
            raise SystemExit(f"FAIL: the year list's label cell reads {label.name!r}, expected {expected!r}")
        print("OK")
        return 0
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2], sys.argv[3]))
    sys.exit(outer(sys.argv[1], sys.argv[2]))
