#!/usr/bin/env python3
"""The folder-level include graph of src/, xophost/, tests/ and bench/.

Prints, for every folder, the folders its files include (with the number of
include lines), then the cycles among folders with the includes that close
them, then which folders outside src/ include module internals (any file of
src/ but the host header src/host/XOP.h). Only quoted includes count: angle
includes are the system's and libraries'.

  python3 scripts/include_graph.py           print the report
  python3 scripts/include_graph.py --check   also exit 1 when there is a cycle
                                             or xophost/ includes a module internal
"""
import argparse
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCANNED = ["src", "xophost", "tests", "bench"]
# Where a quoted include is looked for after the including file's own folder:
# the include folders the CMake targets give their sources.
SEARCH = ["src", "xophost/include", "xophost", "tests"]
HOST_HEADER = "src/host/XOP.h"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def sources():
    for top in SCANNED:
        for folder, subfolders, files in os.walk(os.path.join(ROOT, top)):
            subfolders[:] = sorted(d for d in subfolders if d != "corpus")
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(folder, name), ROOT)


def resolve(including, included):
    for base in [os.path.dirname(including)] + SEARCH:
        candidate = os.path.normpath(os.path.join(base, included))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def includes():
    """(including file, included file or None, text as written) for every quoted include."""
    for path in sources():
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
            for line in text:
                match = INCLUDE.match(line)
                if match:
                    yield path, resolve(path, match.group(1)), match.group(1)


def cycles(graph):
    """The strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph[node]):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def is_module_internal(path):
    return path.startswith("src/") and path != HOST_HEADER


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 on a cycle or on xophost/ including a module internal")
    options = parser.parse_args()

    graph = collections.defaultdict(collections.Counter)
    evidence = collections.defaultdict(list)  # (from folder, to folder) -> include lines
    internals = collections.defaultdict(set)  # folder outside src/ -> module files it includes
    unresolved = []
    for path, target, written in includes():
        folder = os.path.dirname(path)
        graph[folder]  # every scanned folder appears, even one that includes nothing
        if target is None:
            unresolved.append(f"{path}: \"{written}\"")
            continue
        target_folder = os.path.dirname(target)
        graph[target_folder]
        if target_folder != folder:
            graph[folder][target_folder] += 1
            evidence[(folder, target_folder)].append(f"{path} includes {target}")
        if not folder.startswith("src") and is_module_internal(target):
            internals[folder].add(target)

    print("Folder include graph (include lines between folders):")
    for folder in sorted(graph):
        targets = ", ".join(f"{t} ({n})" for t, n in sorted(graph[folder].items()))
        print(f"  {folder} -> {targets or '(nothing)'}")

    found = cycles(graph)
    print("\nCycles:" if found else "\nCycles: none")
    for component in found:
        print("  " + " <-> ".join(component))
        members = set(component)
        for (source, target), lines in sorted(evidence.items()):
            if source in members and target in members:
                for line in lines:
                    print(f"    {line}")

    print(f"\nFolders outside src/ that include module internals (all of src/ but {HOST_HEADER}):")
    if not internals:
        print("  none")
    for folder in sorted(internals):
        print(f"  {folder}: {', '.join(sorted(internals[folder]))}")

    if unresolved:
        print("\nQuoted includes found nowhere:")
        for line in unresolved:
            print(f"  {line}")

    host_includes_internals = any(f == "xophost" or f.startswith("xophost/") for f in internals)
    if options.check and (found or host_includes_internals):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
