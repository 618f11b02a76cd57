#!/usr/bin/env python3
"""Measures the include graph of the sources.

A unit is a header and its source of the same name (include/Foo.h with
src/Foo.cpp or src/widgets/Foo.cpp; platform/ and updater/ keep their own
units). Unit A depends on unit B when a file of A includes a file of B.
Printed:
  - every include circle (strongly connected component of more than one unit),
  - the circle around one unit (ZynUtils, the application, unless --unit says),
  - every base class whose unit includes the unit of a class derived from it.
The exit status is 0; the figures are what matters.

  tools/includegraph.py [--root DIR] [--unit NAME]
"""

import argparse
import os
import re
import sys

AREAS = ["src", "include", "platform", "updater"]
INCLUDE_DIRS = ["include", "platform/include", "platform/fake/include", "platform/src", "updater"]
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c")

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# A class definition, its base-specifier list (empty for none) up to the brace.
CLASS = re.compile(r"(?<!enum )\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::(?!:)\s*([^{;()]*))?\{")


def unit_of(path):
    """The unit a file belongs to: its stem, prefixed by platform/ or updater/ outside src/ and include/."""
    stem = os.path.splitext(os.path.basename(path))[0]
    top = path.split("/", 1)[0]
    return stem if top in ("src", "include") else top + "/" + stem


def source_files(root):
    for area in AREAS:
        for folder, _, names in os.walk(os.path.join(root, area)):
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), root)


def resolve(root, including, name):
    for folder in [os.path.dirname(including)] + INCLUDE_DIRS:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None  # a header of the system or a library


def split_bases(text):
    """The base names of a base-specifier list, template arguments kept whole."""
    bases, depth, part = [], 0, ""
    for ch in text:
        depth += ch == "<"
        depth -= ch == ">"
        if ch == "," and depth == 0:
            bases.append(part)
            part = ""
        else:
            part += ch
    bases.append(part)
    names = []
    for base in bases:
        base = re.sub(r"<.*>", "", base)
        words = [w for w in re.findall(r"[\w:]+", base) if w not in ("public", "protected", "private", "virtual")]
        if words:
            names.append(words[-1].split("::")[-1])
    return names


def read_graph(root):
    edges = {}    # unit -> units it includes
    classes = {}  # class -> (unit, bases)
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = COMMENT.sub("", f.read())
        unit = unit_of(path)
        edges.setdefault(unit, set())
        for name in INCLUDE.findall(text):
            target = resolve(root, path, name)
            if target and unit_of(target) != unit:
                edges[unit].add(unit_of(target))
        if path.endswith((".h", ".hpp")):
            for name, bases in CLASS.findall(text):
                classes.setdefault(name, (unit, split_bases(bases)))
    return edges, classes


def circles(edges):
    """Tarjan's strongly connected components."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    sys.setrecursionlimit(10000)

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            found.append(sorted(component))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def ancestors(name, classes, seen=None):
    seen = set() if seen is None else seen
    for base in classes.get(name, (None, []))[1]:
        if base not in seen:
            seen.add(base)
            ancestors(base, classes, seen)
    return seen


def bases_including_derived(edges, classes):
    """(base unit, derived unit, derived class, base class) for each include of a derived class's unit."""
    found = []
    for derived, (derived_unit, _) in sorted(classes.items()):
        for base in sorted(ancestors(derived, classes)):
            if base not in classes:
                continue  # a toolkit class
            base_unit = classes[base][0]
            if base_unit != derived_unit and derived_unit in edges.get(base_unit, ()):
                found.append((base_unit, derived_unit, derived, base))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--unit", default="ZynUtils")
    args = parser.parse_args()

    edges, classes = read_graph(args.root)
    print(f"{len(edges)} units")
    components = [c for c in circles(edges) if len(c) > 1]
    print(f"include circles: {len(components)}")
    for component in sorted(components, key=len, reverse=True):
        print(f"  {len(component)} units: {' '.join(component)}")
    around = next((c for c in components if args.unit in c), [args.unit])
    print(f"the circle around {args.unit}: {len(around)} units")
    found = bases_including_derived(edges, classes)
    print(f"bases that include a class derived from them: {len(found)}")
    for base_unit, derived_unit, derived, base in found:
        print(f"  {base_unit} includes {derived_unit} ({derived} derives from {base})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
