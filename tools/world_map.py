#!/usr/bin/env python3
"""world_map.py CONTENT_DIR OUT_DIR: draws the world from the stage templates.

world.svg: every stage a box coloured by its row (the folder of its stage code; the Map
folder's places go with the island map they lead back to), rows in the order of play; stairs
as solid arrows and ladders, doors and circles as dashed ones within a row, the ways between
rows written in their boxes with what they ask for (a building's or door's flag_show gate, the
ticket, the pickaxe, the rainbow, the magical rod). strength.svg: stage by stage along the walk to the second true ending
(tools/walk_gen.py, the game's own rules), the strongest foe of each stage against the
player's strength and defence. curve.svg: the curve measured by tests/balance_check.py (which
writes OUT_DIR/curve.tsv when given it) against its targets."""
import json, os, sys
from collections import OrderedDict

def load(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)

class Content:
    def __init__(self, root):
        self.root = root
        self.cache = {}
    def node(self, res):
        """A template with its base applied: children refined by name, behaviours by class."""
        if res in self.cache: return self.cache[res]
        p = os.path.join(self.root, res + '.json')
        if not os.path.exists(p): return None
        self.cache[res] = self.resolve(load(p))
        return self.cache[res]
    def resolve(self, j):
        base = self.node(j['template']) if 'template' in j else None
        n = {'name': j.get('name', base['name'] if base else 'Object'),
             'behaviours': [dict(b) for b in (base['behaviours'] if base else [])],
             'children': [c for c in (base['children'] if base else [])]}
        for b in j.get('behaviours', []): n['behaviours'].append(dict(b))
        apply_set(n, j)
        inherited = len(n['children'])
        for cj in j.get('children', []):
            # A child named like an inherited one refines it in place, as the game's loader does.
            k = next((i for i in range(inherited) if n['children'][i]['name'] == cj.get('name')), None)
            if k is not None and 'template' not in cj:
                prev = n['children'][k]
                c = {'name': prev['name'], 'behaviours': [dict(b) for b in prev['behaviours']], 'children': prev['children']}
                apply_set(c, cj)
                n['children'][k] = c
            elif k is not None:
                n['children'][k] = self.resolve(cj)
            else:
                n['children'].append(self.resolve(cj))
        return n

# "set" may name a behaviour by one of its bases, as the game's loader allows.
BASES = {'PartsDaiza': 'Parts', 'PartsSwitch': 'Parts', 'Vase': 'Parts', 'PartsRouya': 'Parts'}

def apply_set(n, j):
    for cname, fields in j.get('set', {}).items():
        for b in n['behaviours']:
            if cname in (b['class'], BASES.get(b['class'])):
                b.update(fields)
                break

def walk(n):
    yield n
    for c in n['children']: yield from walk(c)

# Buildings whose door is opened by the game's own rule rather than by a condition.
BUILD_RULE = {'BuildAirplain': 'AIRLINE TICKET (9)', 'BuildRock': 'rock broken with the PICKAXE (8)',
              'BuildRainbow': 'RAINBOW (62)'}


def gate_of(b):
    """What a way asks for, in words: its flag_show conditions and, for the magic circle and the
    game's own buildings, the rule that opens them."""
    need = [f"flag {c['flag']}" for c in b.get('conditions', []) if c.get('kind') == 'flag_show']
    if b['class'] == 'MagicSquare':
        need.append((f"flag {b['flag']} + " if b.get('flag') else '') + 'MAGICAL ROD (48)')
    if b['class'] in BUILD_RULE: need.append(BUILD_RULE[b['class']])
    return ', '.join(need)


def shut_twin(b):
    return any(c.get('kind') == 'flag_hide' for c in b.get('conditions', []))


def stage_info(content, code):
    root = content.node('Prefabs/Stage/' + code)
    info = {'code': code, 'stairs': [], 'doors': [], 'ways': [], 'enemies': [], 'items': [], 'id': None}
    for b in root['behaviours']:
        if b['class'] == 'StageA': info['id'] = b.get('stage_id'); info['title'] = b.get('stageName', code)
    for c in list(walk(root))[1:]:
        for b in c['behaviours']:
            cls = b['class']
            if cls == 'StairUp': info['stairs'].append(b.get('nextStage'))
            elif 'nextStage' in b: info['doors'].append(b.get('nextStage'))
            # Every way out with what it asks for; a shut building's twin leads nowhere.
            if 'nextStage' in b and b.get('nextStage') != code and not shut_twin(b):
                name = b.get('buildName') or {'StairUp': 'stair', 'MagicSquare': 'circle'}.get(cls, c['name'])
                info['ways'].append((b['nextStage'], name, gate_of(b), cls == 'StairUp'))
            # A boss fought with its weak items and a bomb with the round crystal keep their records;
            # a flame and a time bomb take numbers of their own, so they are no measure of the curve.
            if cls in ('Enemy', 'EnemyBoss', 'EnemyBakudan') and c['name'].startswith('Enemy'):
                info['enemies'].append((b.get('enemy_code', 1), b.get('clear_cnt', 1)))
            if cls in ('Treasure', 'Item') and 'item_id' in b: info['items'].append(b['item_id'])
    return info

def order_from_house(stages):
    # Depth first, stairs before doors and buildings in the order the stage lists them: an area
    # is climbed to its end before the map's next building, as a player goes.
    seen, order, todo = set(), [], ['House/House01']
    while todo:
        s = todo.pop()
        if s in seen or s not in stages: continue
        seen.add(s); order.append(s)
        todo += reversed(stages[s]['stairs'] + stages[s]['doors'])
    return order + sorted(set(stages) - seen)

# Light fills, so that the small print in the boxes stays readable on every row.
PALETTE = ['#f0d89a', '#b8cde6', '#d2c4e8', '#bfe0b0', '#ecc49e', '#ddd8c8', '#a9d0e3', '#e3b8ad',
           '#d8ecf7', '#c9bfdc', '#bcc7de', '#ece39a', '#f2b3a3', '#c4e2f4', '#f5c6d8']

# Rows in the order of play; a folder not named here gets a row of its own after them.
ROWS = ['House', 'Tower', 'Crypt', 'Keep', 'Map01', 'Lighthouse', 'Grove', 'Castle', 'Map02', 'Desert', 'Sea',
        'Spike', 'Ice', 'Abyss', 'Space', 'Spark', 'Volcano', 'Sky']
ROW_TITLE = {'Map01': 'Island', 'Map02': 'Southern island'}


def row_of(stages, s):
    """The folder, except that the Map folder's places go with the map their door leads back to."""
    folder, name = s.split('/')
    if folder != 'Map': return folder
    if name.startswith('Map'): return name
    back = [n for n, way, _, _ in stages[s]['ways'] if way == 'Door' and n.startswith('Map/Map')]
    return back[0].split('/')[1] if back else 'Map01'


def esc(t):
    return t.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


def world_svg(stages, order, out):
    rows = OrderedDict((r, []) for r in ROWS)
    for s in order: rows.setdefault(row_of(stages, s), []).append(s)
    rows = OrderedDict((r, c) for r, c in rows.items() if c)
    where = {s: r for r, codes in rows.items() for s in codes}
    # Ways inside a row are arrows (solid: stairs; dashed: ladders, doors, circles); a way to
    # another row is written in the box it leaves ("out") and the box it enters ("in"), so the
    # maps' dozens of buildings do not cross the whole picture.
    lines = {s: [] for s in order}
    arrows = []
    for s in order:
        for n, name, gate, stair in stages[s]['ways']:
            if n not in where: continue
            g = f' [{gate}]' if gate else ''
            if where[n] == where[s]:
                # A place's door home to its own map goes without saying: the row tells it.
                if not s.startswith('Map/Map') and not n.startswith('Map/Map'): arrows.append((s, n, not stair, gate))
                elif s.startswith('Map/Map'): lines[n].append(f'in: {name} on {s.split("/")[1]}{g}')
                continue
            # A map's buildings are told in the boxes they lead to, a way back to a map in the box it leaves.
            if not s.startswith('Map/Map'):
                lines[s].append(f'out: {"" if stair else name + " "}to {n.split("/")[1]}{g}')
            if not n.startswith('Map/Map'):
                lines[n].append(f'in: {name} on {s.split("/")[1]}{g}')
    W, GX, GY, LINE = 190, 16, 26, 11
    heights = {r: 30 + LINE * max(len(lines[s]) for s in codes) for r, codes in rows.items()}
    pos, y = {}, 60
    for r, codes in rows.items():
        for i, s in enumerate(codes): pos[s] = (150 + i * (W + GX), y)
        y += heights[r] + GY
    width = 150 + max(len(c) for c in rows.values()) * (W + GX) + 20
    height = y + 10
    o = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" font-family="sans-serif" font-size="10">',
         '<defs><marker id="a" markerWidth="8" markerHeight="8" refX="7" refY="4" orient="auto"><path d="M0,0 L8,4 L0,8 z" fill="#333"/></marker></defs>',
         f'<rect width="{width}" height="{height}" fill="#fbfaf6"/>',
         '<text x="10" y="24" font-size="13">Stages in the order of play, one row a place (boxes: code, stage id, foes, items held). '
         'Solid arrows: stairs; dashed: ladders, doors and circles within a row. "in"/"out": ways between rows; '
         '[...]: what the way asks for (a flag_show gate, an item).</text>']
    for r, codes in rows.items():
        o.append(f'<text x="10" y="{pos[codes[0]][1] + 21}" font-size="13" font-weight="bold">{esc(ROW_TITLE.get(r, r))}</text>')
    def arrow(a, b, dashed, gate):
        (x1, y1), (x2, y2) = pos[a], pos[b]
        if x2 > x1: p1, p2, bend = (x1 + W, y1 + 15), (x2, y2 + 15), 0
        else: p1, p2, bend = (x1 + W / 2, y1), (x2 + W / 2, y2), 18
        mid = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2 - bend)
        d = ' stroke-dasharray="4,3"' if dashed else ''
        o.append(f'<path d="M{p1[0]},{p1[1]} Q{mid[0]},{mid[1]} {p2[0]},{p2[1]}" fill="none" stroke="#333"{d} marker-end="url(#a)"/>')
        if gate: o.append(f'<text x="{mid[0]:.0f}" y="{mid[1] - 2:.0f}" font-size="8" text-anchor="middle">[{esc(gate)}]</text>')
    for a, b, dashed, gate in arrows: arrow(a, b, dashed, gate)
    for k, (r, codes) in enumerate(rows.items()):
        for s in codes:
            x, y = pos[s]; st = stages[s]
            o.append(f'<rect x="{x}" y="{y}" width="{W}" height="{heights[r]}" rx="4" fill="{PALETTE[k % len(PALETTE)]}" stroke="#333"/>')
            o.append(f'<text x="{x + 4}" y="{y + 12}" font-weight="bold">{esc(s.split("/")[1])} #{st["id"]}</text>')
            items = ','.join(str(i) for i in st['items'])
            o.append(f'<text x="{x + 4}" y="{y + 24}" font-size="9">{len(st["enemies"])} foes{"  items " + items if items else ""}</text>')
            for i, t in enumerate(lines[s]):
                o.append(f'<text x="{x + 4}" y="{y + 35 + i * LINE}" font-size="8">{esc(t)}</text>')
    o.append('</svg>')
    open(out, 'w').write('\n'.join(o) + '\n')

def num(v): return int(str(v).replace('A', ''))

def expected_player(content, stages, penemy):
    """The walk to the second true ending (walk_gen.py), stage by stage: the player after each
    stage cleared, and the strongest foe that stage holds."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import walk_gen
    w = walk_gen.true_ending(content, set(), 'Endingtrue2')
    rows = []
    for code, level, st, df, hp in w.trail:
        strongest = None
        for ec, _ in stages.get(code, {'enemies': []})['enemies']:
            if ec >= len(penemy): continue
            e = {k: num(penemy[ec][k]) for k in ('hp', 'str', 'def')}
            if strongest is None or e['str'] > strongest['str']: strongest = e
        rows.append((code, level, {'str': st, 'df': df, 'hp': hp}, strongest))
    return rows

def strength_svg(rows, out):
    W, H, M = 900, 360, 50
    pts = [(i, r) for i, r in enumerate(rows) if r[3]]
    top = max(max(r[2]['str'], r[3]['str']) for _, r in pts) * 1.1
    X = lambda i: M + i * (W - 2 * M) / max(1, len(rows) - 1)
    Y = lambda v: H - M - v * (H - 2 * M) / top
    o = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" font-family="sans-serif" font-size="11">',
         f'<rect width="{W}" height="{H}" fill="#fbfaf6"/>',
         f'<line x1="{M}" y1="{H - M}" x2="{W - M}" y2="{H - M}" stroke="#333"/><line x1="{M}" y1="{M}" x2="{M}" y2="{H - M}" stroke="#333"/>',
         f'<text x="{M}" y="{M - 10}">strength along the walk (x: stages cleared, in the order the walk clears them)</text>']
    def line(vals, colour, label, k):
        d = ' '.join(f'{X(i):.1f},{Y(v):.1f}' for i, v in vals)
        o.append(f'<polyline points="{d}" fill="none" stroke="{colour}" stroke-width="2"/>')
        o.append(f'<text x="{M + 10}" y="{M + 14 * k + 4}" fill="{colour}">{label}</text>')
    line([(i, r[2]['str']) for i, r in pts], '#2a6ab0', 'player strength (the walk)', 0)
    line([(i, r[2]['df']) for i, r in pts], '#4aa04a', 'player defence (the walk)', 1)
    line([(i, r[3]['str']) for i, r in pts], '#c03a3a', 'strongest foe of the stage: strength', 2)
    line([(i, r[3]['def']) for i, r in pts], '#d08a2a', 'strongest foe of the stage: defence', 3)
    for f in (0.25, 0.5, 0.75, 1.0):
        o.append(f'<text x="4" y="{Y(top * f / 1.1) + 4:.1f}">{int(top * f / 1.1)}</text>')
    o.append('</svg>')
    open(out, 'w').write('\n'.join(o) + '\n')

# The bands the curve is held to (tests/balance_check.py holds the same).
FOE_BAND, BOSS_SECONDS, BOSS_COST = (1.5, 5.0), (6.0, 20.0), (0.2, 0.7)

def curve_svg(curve_tsv, out):
    """The measured curve (written by tests/balance_check.py) against its bands: the median
    ordinary foe of each area in seconds, each boss's seconds and the share of health it took."""
    rows = [l.rstrip('\n').split('\t') for l in open(curve_tsv)][1:]
    foes = [(r[1], float(r[2])) for r in rows if r[0] == 'foes']
    bosses = [(r[1].split('/')[1], float(r[2]), float(r[3])) for r in rows if r[0] == 'boss']
    W, PH, M = 900, 200, 50
    o = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{3 * PH + 40}" font-family="sans-serif" font-size="11">',
         f'<rect width="{W}" height="{3 * PH + 40}" fill="#fbfaf6"/>']
    def panel(k, title, labels, values, band, top, fmt):
        y0 = 20 + k * PH
        Y = lambda v: y0 + PH - 40 - v * (PH - 70) / top
        X = lambda i: M + 30 + i * (W - 2 * M - 60) / max(1, len(labels) - 1)
        o.append(f'<text x="{M}" y="{y0 + 12}" font-weight="bold">{title}</text>')
        o.append(f'<rect x="{M}" y="{Y(band[1]):.1f}" width="{W - 2 * M}" height="{Y(band[0]) - Y(band[1]):.1f}" fill="#d8ecd0"/>')
        # The band's label sits at its lower right, clear of the points' own labels above them.
        o.append(f'<text x="{W - M - 4}" y="{Y(band[0]) - 4:.1f}" text-anchor="end" fill="#4a7a3a">target {fmt(band[0])} to {fmt(band[1])}</text>')
        o.append(f'<line x1="{M}" y1="{Y(0):.1f}" x2="{W - M}" y2="{Y(0):.1f}" stroke="#333"/>')
        pts = ' '.join(f'{X(i):.1f},{Y(v):.1f}' for i, v in enumerate(values))
        o.append(f'<polyline points="{pts}" fill="none" stroke="#2a6ab0" stroke-width="2"/>')
        for i, (lab, v) in enumerate(zip(labels, values)):
            o.append(f'<circle cx="{X(i):.1f}" cy="{Y(v):.1f}" r="3" fill="#2a6ab0"/>')
            o.append(f'<text x="{X(i):.1f}" y="{Y(v) - 6:.1f}" text-anchor="middle" font-size="9">{fmt(v)}</text>')
            o.append(f'<text x="{X(i):.1f}" y="{y0 + PH - 24}" text-anchor="middle" font-size="9">{lab}</text>')
    panel(0, 'median ordinary foe of each area at its entry, seconds (measured, seed 1)', [a for a, _ in foes],
          [v for _, v in foes], FOE_BAND, 6.0, lambda v: f'{v:.1f}')
    panel(1, 'boss fights, seconds', [b for b, _, _ in bosses], [t for _, t, _ in bosses], BOSS_SECONDS, 22.0,
          lambda v: f'{v:.1f}')
    panel(2, 'boss fights, share of health gone at the lowest point', [b for b, _, _ in bosses],
          [c for _, _, c in bosses], BOSS_COST, 0.8, lambda v: f'{v:.0%}')
    o.append('</svg>')
    open(out, 'w').write('\n'.join(o) + '\n')

def main():
    if len(sys.argv) != 3:
        print(__doc__); return 2
    content, outdir = Content(sys.argv[1]), sys.argv[2]
    base = os.path.join(sys.argv[1], 'Prefabs', 'Stage')
    stages = {}
    for d, _, files in os.walk(base):
        for f in files:
            if f.endswith('.json'):
                code = os.path.relpath(os.path.join(d, f), base)[:-5].replace(os.sep, '/')
                stages[code] = stage_info(content, code)
    order = order_from_house(stages)
    os.makedirs(outdir, exist_ok=True)
    world_svg(stages, order, os.path.join(outdir, 'world.svg'))
    penemy = load(os.path.join(sys.argv[1], 'PEnemy.json'))
    rows = expected_player(content, stages, penemy)
    strength_svg(rows, os.path.join(outdir, 'strength.svg'))
    curve = os.path.join(outdir, 'curve.tsv')
    if os.path.exists(curve): curve_svg(curve, os.path.join(outdir, 'curve.svg'))
    with open(os.path.join(outdir, 'strength.tsv'), 'w') as f:
        f.write('stage\tlevel\tstr\tdef\thp\tenemy_str\tenemy_def\tenemy_hp\n')
        for s, L, p, e in rows:
            f.write(f"{s}\t{L}\t{p['str']}\t{p['df']}\t{p['hp']}\t" + (f"{e['str']}\t{e['def']}\t{e['hp']}" if e else "\t\t") + '\n')
    print(f'{len(stages)} stages, {len(set(s.split("/")[0] for s in stages))} areas -> {outdir}')
    return 0

if __name__ == '__main__':
    sys.exit(main())
