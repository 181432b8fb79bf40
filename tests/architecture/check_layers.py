#!/usr/bin/env python3
"""Fails when the source folders include each other in a cycle, when a layer includes one above it,
when a core file includes Qt or networking, or when a name of the core or the Qt layer is an inherited form
designer's: a class named T... or TF_..., a public data member of a Qt-layer class, a QString
parameter that carries a date or a year."""
import re
import sys
from pathlib import Path

SRC = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "src")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# A layer may include only the layers after it in this list.
LAYERS = ["programs", "gui", "cli", "net", "core"]
ALLOWED = {"programs": {"gui", "cli", "net", "core"}, "gui": {"net", "core"}, "cli": {"net", "core"},
           "net": {"core"}, "core": set()}


def folder_of(path: Path) -> str:
    return path.parent.relative_to(SRC).as_posix()


CLASS_NAME = re.compile(r"\b(?:class|struct)\s+(TF_\w+|T[A-Z]\w*)\s*[:{;]")
DATE_TEXT_PARAMETER = re.compile(r"QString\s*&?\s*(\w*(?:[dD]ate|[yY]ear|[dD]atum|[jJ]ahr)\w*)\s*[,)=]")
NOT_A_MEMBER = re.compile(r"^\s*(?:using|typedef|friend|enum|class|struct|static_assert|return|Q_\w+|static\s+const(?:expr)?)\b")
DATA_MEMBER = re.compile(r"^\s*[\w:<>,\s\*&]+?[\s\*&]\w+\s*(?:=[^;]*|\{[^;]*\})?;\s*(?://.*)?$")


def public_data_members(text: str) -> list[str]:
    """Data members declared in a public section of a class (structs are plain data)."""
    found = []
    depth = 0
    stack: list[tuple[int, bool]] = []  # (brace depth of the class body, in a public section)
    pending_class = False
    for line in text.splitlines():
        code = line.split("//")[0]
        if re.match(r"^\s*class\s+\w+[^;]*$", code):
            pending_class = True
        if stack and depth == stack[-1][0]:
            access = re.match(r"^\s*(public|protected|private)\s*(?:Q_SLOTS)?\s*:", code)
            if access:
                stack[-1] = (stack[-1][0], access.group(1) == "public")
            elif stack[-1][1] and "(" not in code and not NOT_A_MEMBER.match(code) and DATA_MEMBER.match(code):
                found.append(line.strip())
        for ch in code:
            if ch == "{":
                depth += 1
                if pending_class:
                    stack.append((depth, False))
                    pending_class = False
            elif ch == "}":
                if stack and stack[-1][0] == depth:
                    stack.pop()
                depth -= 1
    return found


def naming_problems(source: Path) -> list[str]:
    text = source.read_text(encoding="utf-8")
    layer = source.relative_to(SRC).parts[0]
    problems = []
    if layer in ("core", "gui"):
        for name in CLASS_NAME.findall(text):
            problems.append(f"{source.relative_to(SRC)}: class {name} is named like an inherited form")
    if layer == "gui":
        for name in DATE_TEXT_PARAMETER.findall(text):
            problems.append(f"{source.relative_to(SRC)}: the QString parameter {name} carries a date or a year as text")
        if source.suffix == ".h":
            for member in public_data_members(text):
                problems.append(f"{source.relative_to(SRC)}: public data member: {member}")
    return problems


def main() -> int:
    problems = []
    edges: dict[str, set[str]] = {}
    for source in sorted(SRC.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        here = folder_of(source)
        edges.setdefault(here, set())
        problems += naming_problems(source)
        for kind, name in INCLUDE.findall(source.read_text(encoding="utf-8")):
            if kind == "<":
                if here.split("/")[0] == "core" and re.match(r"Q|qt", name):
                    problems.append(f"{source.relative_to(SRC)}: core file includes Qt <{name}>")
                # Networking is the net layer's: the core stays free of it, and of Qt the net layer too.
                layer = here.split("/")[0]
                if layer == "core" and re.match(r"curl/|libxml/|sys/socket|netinet/", name) or \
                        layer == "net" and re.match(r"Q|qt", name):
                    problems.append(f"{source.relative_to(SRC)}: {layer} file includes <{name}>")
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
