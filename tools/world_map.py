#!/usr/bin/env python3
"""world_map.py CONTENT_DIR OUT_DIR: draws the world from the stage templates.

world.svg: every stage a box coloured by its area (the folder of its stage code), stairs as
solid arrows, doors, ladders and magic circles as dashed arrows; areas in rows in the order
the house reaches them. strength.svg: along that order, the strongest enemy of each stage
(strength, health) against the player's expected strength and health. The expectation walks
the world once with the game's own rules (levels, the shop bought cheapest first, the chests
and items of each stage taken), so it moves whenever the content does."""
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

def stage_info(content, code):
    root = content.node('Prefabs/Stage/' + code)
    info = {'code': code, 'stairs': [], 'doors': [], 'enemies': [], 'items': [], 'id': None}
    for b in root['behaviours']:
        if b['class'] == 'StageA': info['id'] = b.get('stage_id'); info['title'] = b.get('stageName', code)
    for c in list(walk(root))[1:]:
        for b in c['behaviours']:
            cls = b['class']
            if cls == 'StairUp': info['stairs'].append(b.get('nextStage'))
            elif 'nextStage' in b: info['doors'].append(b.get('nextStage'))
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

PALETTE = ['#e8c170', '#8fb3d9', '#b5a1d6', '#9ccc8a', '#d9a06b', '#c9c2b0', '#70a9c9', '#b07a6a',
           '#c8e4f4', '#7a6a9a', '#6a7aa0', '#e0d060', '#e07050', '#a0d0f0', '#f0a0c0']

def world_svg(stages, order, out):
    areas = OrderedDict()
    for s in order: areas.setdefault(s.split('/')[0], []).append(s)
    W, H, GX, GY = 120, 34, 22, 40
    pos = {}
    for r, (a, codes) in enumerate(areas.items()):
        for i, s in enumerate(codes):
            pos[s] = (150 + i * (W + GX), 30 + r * (H + GY))
    width = 150 + max(len(c) for c in areas.values()) * (W + GX) + 20
    height = 30 + len(areas) * (H + GY) + 10
    o = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" font-family="sans-serif" font-size="10">',
         '<defs><marker id="a" markerWidth="8" markerHeight="8" refX="7" refY="4" orient="auto"><path d="M0,0 L8,4 L0,8 z" fill="#333"/></marker></defs>',
         f'<rect width="{width}" height="{height}" fill="#fbfaf6"/>']
    for r, a in enumerate(areas):
        o.append(f'<text x="10" y="{30 + r * (H + GY) + 21}" font-size="13" font-weight="bold">{a}</text>')
    def arrow(a, b, dashed):
        (x1, y1), (x2, y2) = pos[a], pos[b]
        if y1 == y2 and x2 > x1: p1, p2 = (x1 + W, y1 + H / 2), (x2, y2 + H / 2)
        elif y1 == y2: p1, p2 = (x1 + W / 2, y1), (x2 + W / 2, y2)
        else: p1, p2 = (x1 + W / 2, y1 + (H if y2 > y1 else 0)), (x2 + W / 2, y2 + (0 if y2 > y1 else H))
        mid = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2 - (18 if y1 == y2 and x2 <= x1 else 0))
        d = ' stroke-dasharray="4,3"' if dashed else ''
        o.append(f'<path d="M{p1[0]},{p1[1]} Q{mid[0]},{mid[1]} {p2[0]},{p2[1]}" fill="none" stroke="#333"{d} marker-end="url(#a)"/>')
    for s in order:
        for n in stages[s]['stairs']:
            if n in pos: arrow(s, n, False)
        for n in stages[s]['doors']:
            if n in pos: arrow(s, n, True)
    for r, (a, codes) in enumerate(areas.items()):
        for s in codes:
            x, y = pos[s]; st = stages[s]
            o.append(f'<rect x="{x}" y="{y}" width="{W}" height="{H}" rx="4" fill="{PALETTE[r % len(PALETTE)]}" stroke="#333"/>')
            o.append(f'<text x="{x + 4}" y="{y + 13}">{s.split("/")[1]} #{st["id"]}</text>')
            items = ','.join(str(i) for i in st['items'])
            o.append(f'<text x="{x + 4}" y="{y + 27}" font-size="9">{len(st["enemies"])} foes{"  items " + items if items else ""}</text>')
    o.append('</svg>')
    open(out, 'w').write('\n'.join(o) + '\n')

def num(v): return int(str(v).replace('A', ''))

def expected_player(stages, order, penemy):
    """The player walking the order once: fights every enemy that counts, takes every item."""
    L, exp = 1, 10
    st = dict(hp=10, str=5, df=5, speed=5, luck=5)
    up = dict(hp=10, str=1, df=1, speed=1, luck=1); price = dict(hp=100, str=100, df=100, speed=100, luck=100)
    gold, items, rows = 0, [0] * 81, []
    mag = lambda n: 2 ** n if n > 0 else 1
    for s in order:
        strongest = None
        for code, counts in stages[s]['enemies']:
            if code >= len(penemy): continue
            e = {k: num(penemy[code][k]) for k in ('hp', 'str', 'def', 'speed', 'luck', 'gold', 'exp')}
            if strongest is None or e['str'] > strongest['str']: strongest = e
            exp -= e['exp'] * mag(items[4])
            cap = 0 if items[7] <= 0 else min(10 ** items[7], 10 ** 18 - 1)
            gold = min(gold + e['gold'] * mag(items[3]), cap)
            while exp <= 0:
                need = L * 10
                if e['def'] >= 1: need = max(L, need - e['def'])
                n = 1 if exp == 0 else 1 - int(exp / need)
                L += n; exp += n * need
                for k in st: st[k] += up[k] * n
        for i in stages[s]['items']:
            if 0 <= i < 81: items[i] += 1
        while True:
            k = min(price, key=price.get)
            if gold < price[k]: break
            gold -= price[k]; up[k] += 10 if k == 'hp' else 1; price[k] *= 2
        rows.append((s, L, dict(st), strongest))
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
         f'<text x="{M}" y="{M - 10}">strength along the order of play (x: stages from the house)</text>']
    def line(vals, colour, label, k):
        d = ' '.join(f'{X(i)},{Y(v)}' for i, v in vals)
        o.append(f'<polyline points="{d}" fill="none" stroke="{colour}" stroke-width="2"/>')
        o.append(f'<text x="{W - M - 200}" y="{M + 14 * k}" fill="{colour}">{label}</text>')
    line([(i, r[2]['str']) for i, r in pts], '#2a6ab0', 'player strength (expected)', 0)
    line([(i, r[2]['df']) for i, r in pts], '#4aa04a', 'player defence (expected)', 1)
    line([(i, r[3]['str']) for i, r in pts], '#c03a3a', 'strongest enemy: strength', 2)
    line([(i, r[3]['def']) for i, r in pts], '#d08a2a', 'strongest enemy: defence', 3)
    for f in (0.25, 0.5, 0.75, 1.0):
        o.append(f'<text x="4" y="{Y(top * f / 1.1) + 4}">{int(top * f / 1.1)}</text>')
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
    rows = expected_player(stages, order, penemy)
    strength_svg(rows, os.path.join(outdir, 'strength.svg'))
    with open(os.path.join(outdir, 'strength.tsv'), 'w') as f:
        f.write('stage\tlevel\tstr\tdef\thp\tenemy_str\tenemy_def\tenemy_hp\n')
        for s, L, p, e in rows:
            f.write(f"{s}\t{L}\t{p['str']}\t{p['df']}\t{p['hp']}\t" + (f"{e['str']}\t{e['def']}\t{e['hp']}" if e else "\t\t") + '\n')
    print(f'{len(stages)} stages, {len(set(s.split("/")[0] for s in stages))} areas -> {outdir}')
    return 0

if __name__ == '__main__':
    sys.exit(main())
