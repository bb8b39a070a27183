#!/usr/bin/env python3
"""The game's folders include one another in one direction only: prints every include cycle
between the folders of game/ and exits 1 if there is one. The files directly in game/ (the
class list and the session that holds the run's class-wide tables) stand above every folder
and are left out. Usage: game_folders.py [source root]"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"', re.M)


def folder_of(rel):
    parts = rel.split('/')
    return parts[0] if len(parts) > 1 else None


def edges(root):
    out = {}
    base = os.path.join(root, 'game')
    for d, _, files in os.walk(base):
        for f in files:
            if not f.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(d, f)
            src = folder_of(os.path.relpath(path, base).replace(os.sep, '/'))
            if not src:
                continue
            with open(path, encoding='utf-8') as fh:
                for m in INCLUDE.finditer(fh.read()):
                    dst = folder_of(m.group(1))
                    if src and dst and dst != src:
                        out.setdefault(src, {}).setdefault(dst, os.path.relpath(path, root))
    return out


def cycles(graph):
    found, seen = [], set()

    def walk(node, path):
        for nxt in sorted(graph.get(node, {})):
            if nxt in path:
                cycle = path[path.index(nxt):] + [nxt]
                key = frozenset(cycle)
                if key not in seen:
                    seen.add(key)
                    found.append(cycle)
            elif len(path) < len(graph) + 1:
                walk(nxt, path + [nxt])

    for start in sorted(graph):
        walk(start, [start])
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    graph = edges(root)
    found = cycles(graph)
    for cycle in found:
        steps = [f'{a} -> {b} ({graph[a][b]})' for a, b in zip(cycle, cycle[1:])]
        print('include cycle: ' + ', '.join(steps))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
