#!/usr/bin/env python3
"""Checks that the code runs in one direction: every folder of src/ includes only the
folders below it, and only a window's own code touches its controls (`ui`).

    scripts/check-layers.py [SRC]          exit 1 and a line per wrong include
    scripts/check-layers.py --graph [SRC]  the includes between folders, with counts

The layers, from the bottom (docs/architecture.md):
    platform -> data -> controls | sound -> windows -> operations -> app
controls and sound stand side by side and know nothing of each other. Within platform,
the part the data layer links (Qt Core only) includes nothing of the rest. No operation
includes a page of the options window (windows/options/): they read data/Options.h. The tools
and the benchmarks (tools/ and bench/, beside SRC) may include anything of src/, but no
window's controls.
"""
import os
import re
import sys

RANK = {"platform": 0, "data": 1, "controls": 2, "sound": 2, "windows": 3,
        "operations": 4, "app": 5}
# platform's Qt Core part: what the data layer may include of platform.
PLATFORM_CORE = {"platform/Cp932.h", "platform/Files.h", "platform/OutputFile.h", "platform/Positions.h",
                 "platform/Timing.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# A window's controls, reached from outside the window: "x.ui.", "x->ui.", "ui.".
UI_USE = re.compile(r'(?:\.|->)ui\b|(?<![\w.>])ui\s*\.')


def sources(src):
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(root, name)
                yield os.path.relpath(path, src).replace(os.sep, "/"), path


def folder(rel):
    return rel.split("/")[0] if "/" in rel else ""


def allowed(rel, target):
    a, b = folder(rel), folder(target)
    if a == b:
        # platform's core part stands below its widget part.
        return not (rel in PLATFORM_CORE or rel.replace(".cpp", ".h") in PLATFORM_CORE) \
            or target in PLATFORM_CORE
    if a not in RANK or b not in RANK:
        return False
    if a == "data":
        return target in PLATFORM_CORE
    return RANK[b] < RANK[a]


def main(argv):
    graph = "--graph" in argv
    args = [a for a in argv if a != "--graph"]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    errors, edges = [], {}
    for rel, path in sources(src):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            if not os.path.exists(os.path.join(src, target)):
                continue  # a header of a library, not of ours
            if folder(target) != folder(rel):
                key = (folder(rel), folder(target))
                edges[key] = edges.get(key, 0) + 1
            if not allowed(rel, target):
                errors.append(f"{rel}: includes {target}, which is not below it")
            # The options' pages are the options window's own: the operations read the
            # options (data/Options.h), never a page.
            if folder(rel) == "operations" and target.startswith("windows/options/"):
                errors.append(f"{rel}: includes {target}, a page of the options window; "
                              "read data/Options.h")
        if folder(rel) in ("operations", "app"):
            code = re.sub(r"//[^\n]*", "", text)
            for n, line in enumerate(code.splitlines(), 1):
                if UI_USE.search(line):
                    errors.append(f"{rel}:{n}: reaches a window's controls (ui); use its accessors")
    # The tools stand above the program: they may include any of it, yet drive a window
    # through its accessors as the operations do, never through its controls.
    for above in ("tools", "bench"):
        top = os.path.join(src, "..", above)
        for rel, path in sources(top) if os.path.isdir(top) else ():
            with open(path, encoding="utf-8", errors="replace") as f:
                code = re.sub(r"//[^\n]*", "", f.read())
            for n, line in enumerate(code.splitlines(), 1):
                if UI_USE.search(line):
                    errors.append(f"{above}/{rel}:{n}: reaches a window's controls (ui); "
                                  "use its accessors")
    if graph:
        for (a, b), n in sorted(edges.items(), key=lambda e: (RANK.get(e[0][0], 9), e[0])):
            print(f"{a} -> {b}  ({n})")
        print("no include runs upward" if not errors else f"{len(errors)} wrong includes")
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
