#!/usr/bin/env python3
"""Fails when the source folders include each other in a cycle, when a layer includes one above it,
or when a core file includes Qt."""
import re
import sys
from pathlib import Path

SRC = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "src")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# A layer may include only the layers after it in this list.
LAYERS = ["programs", "gui", "cli", "core"]
ALLOWED = {"programs": {"gui", "cli", "core"}, "gui": {"core"}, "cli": {"core"}, "core": set()}


def folder_of(path: Path) -> str:
    return path.parent.relative_to(SRC).as_posix()


def main() -> int:
    problems = []
    edges: dict[str, set[str]] = {}
    for source in sorted(SRC.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        here = folder_of(source)
        edges.setdefault(here, set())
        for kind, name in INCLUDE.findall(source.read_text(encoding="utf-8")):
            if kind == "<":
                if here.split("/")[0] == "core" and re.match(r"Q|qt", name):
                    problems.append(f"{source.relative_to(SRC)}: core file includes Qt <{name}>")
                continue
            target = (SRC / name).parent
            if not (SRC / name).exists():
                target = source.parent / Path(name).parent
            there = target.relative_to(SRC).as_posix() if target.is_relative_to(SRC) else None
            if there is None or there == here:
                continue
            edges[here].add(there)
            a, b = here.split("/")[0], there.split("/")[0]
            if a != b and b not in ALLOWED.get(a, set()):
                problems.append(f"{source.relative_to(SRC)}: layer {a} includes layer {b} ({name})")

    # Depth-first search for a cycle among the folders.
    state: dict[str, int] = {}
    stack: list[str] = []

    def visit(node: str) -> None:
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                cycle = stack[stack.index(nxt):] + [nxt]
                problems.append("folder cycle: " + " -> ".join(cycle))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    for node in sorted(edges):
        if node not in state:
            visit(node)

    for p in problems:
        print(p)
    print(f"{len(edges)} folders checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
