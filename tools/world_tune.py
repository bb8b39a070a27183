#!/usr/bin/env python3
"""world_tune.py CONTENT_DIR: sets the numbers of the enemy table (PEnemy.json) from the player
who meets each foe on the walk to the second true ending.

Each kind is set the first time the walk meets it, from the player of that moment: how long it
should take to fall, what a fight with it should cost, how fast it is against the player, how
much of its gold fits in the wallet held then, and how many levels an area should bring. The
rest of the record (names, texts) is kept. Run it after changing stages, then walk_gen.py."""
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from world_map import Content, load
from world_sim import BLINK, blow, hold_interval, exchange, foe_numbers
import walk_gen

# Seconds a held foe should take when the walk first meets it, by its rank in its area, and
# the share of maximum health a fight with it should cost.
SECONDS = {1: 4.0, 2: 4.6, 3: 6.0, 4: 7.2}
LOSS = {1: 0.015, 2: 0.022, 3: 0.028, 4: 0.035}
# Speed and defence against the player's, by rank; each area turns the pattern so that its
# quick kind and its armoured kind are not the same ranks as the last area's.
SPEED = [0.45, 1.6, 0.8, 1.2]
DEFENCE = [0.2, 0.35, 0.55, 0.45]
GOLD_WEIGHT = {1: 0.8, 2: 1.0, 3: 1.15, 4: 1.3}
# The bosses: seconds, share of health, speed against the player's.
BOSS = {'default': (15.0, 0.42, 1.15), 88: (19.0, 0.62, 1.3), 87: (16.0, 0.5, 1.2), 86: (15.0, 0.46, 1.2),
        74: (9.0, 0.35, 1.0), 10: (7.0, 0.35, 1.0)}
LEVELS_PER_AREA = 11
STAGE_GOLD = 0.28       # of the wallet's cap, one stage's foes together
RARE_LEVELS = 6         # what a rare foe's defeat is worth, in levels

AREAS = ['Tower', 'Crypt', 'Keep', 'Lighthouse', 'Grove', 'Castle', 'Desert', 'Sea', 'Spike', 'Ice', 'Abyss',
         'Space', 'Spark', 'Volcano', 'Sky', 'Map']
# The tower's kinds by rank; the training dummy and the slime stay as they are (the first
# lessons, and the scenario tests that read them).
TOWER_RANKS = {3: 1, 4: 1, 6: 2, 7: 2, 9: 3}
FIXED = {0, 1, 2, 71, 72, 73, 74}  # the keep's bomb and king are set by hand, its scenes test them
RARE_DIV = {121: 100, 122: 100, 123: 100, 124: 100, 125: 100, 126: 100, 127: 1000, 128: 1000, 129: 10000,
            130: 10000, 131: 100000, 132: 500000, 133: 1000000, 134: 5000000, 135: 30000000}


class Tuner:
    def __init__(self, content):
        self.c = content
        self.done = set()
        self.rank = {}
        d = os.path.join(content.root, 'Prefabs', 'Enemy')
        for f in os.listdir(d):
            j = load(os.path.join(d, f))
            name = f[:-5]
            for b in j.get('behaviours', []):
                if 'enemy_code' in b and name[-1:] in '1234' and name[:-1] in AREAS:
                    self.rank[b['enemy_code']] = int(name[-1])
        self.rank.update(TOWER_RANKS)
        self.area_foes = {}

    def foes_in(self, area):
        if area not in self.area_foes:
            n = 0
            base = os.path.join(self.c.root, 'Prefabs', 'Stage', area)
            for f in sorted(os.listdir(base)) if os.path.isdir(base) else []:
                w = walk_gen.Walk.__new__(walk_gen.Walk)
                w.c = self.c
                n += sum(1 for name, _, cl, cc in w.foes(f'{area}/{f[:-5]}') if walk_gen.role(name, cl) in ('foe', 'block', 'boss'))
            self.area_foes[area] = max(n, 8)
        return self.area_foes[area]

    def __call__(self, w, name, code, r):
        if code in self.done or code in FIXED or r in ('fire', 'timebomb'): return
        self.done.add(code)
        p = w.p
        area = w.code.split('/')[0]
        i = AREAS.index(area) if area in AREAS else 0
        rank = self.rank.get(code, 2)
        rec = w.enemies[code]
        cap = max(p.cap(), 10)
        gmag = p.mag(p.items[3])
        emag = p.mag(p.items[4])
        interval = hold_interval(p.items[2])
        if r == 'boss' or code == 10:
            secs, loss, sr = BOSS.get(code, BOSS['default'])
            dr = 0.5
        elif r == 'rare':
            secs, loss, sr, dr = 5.0, 0.04, 1.0, 0.4
        else:
            secs, loss = SECONDS[rank], LOSS[rank]
            sr = SPEED[(rank - 1 + i) % 4]
            dr = DEFENCE[(rank - 1 + 2 * i) % 4]
        e = {'speed': max(1, round(sr * p.speed)), 'def': max(1, int(dr * p.str)),
             'luck': max(2, round(0.85 * p.luck)), 'hp': 1, 'str': 0, 'gold': 0, 'exp': 0}
        if r == 'block':
            e['speed'] = 0; e['luck'] = 1
        _, dealt, pe, _ = exchange(p, dict(e, hp=10 ** 17), p.items[5])
        if r == 'block':
            e['hp'] = max(1, int(blow(p.str, e['def'], 10 ** 17) * 5))
        else:
            n = max(1.0, (secs - BLINK) / interval + 1)
            e['hp'] = max(1, round(n * dealt))
            if pe > 0:
                want = loss * p.hp_max / (n * pe)
                s = p.df
                if want > 1:
                    s = p.df + int(want / 1.1)
                    while blow(s, p.df, p.hp_max) < want: s += 1
                e['str'] = s
        # Gold: a stage's foes fill a good part of the wallet but not all of it, so that little
        # is lost before the next visit to the shop; a boss pays as a stage does.
        per_stage = STAGE_GOLD * cap / gmag
        if r == 'boss' or code == 10: e['gold'] = int(per_stage * 0.9)
        elif r == 'rare': e['gold'] = int(cap * 0.5 / gmag)
        elif r == 'bomb': e['gold'] = int(per_stage * 1.2)
        else: e['gold'] = int(per_stage / 5.5 * GOLD_WEIGHT[rank])
        if area == 'Tower' or cap <= 100:
            e['gold'] = {3: 2, 4: 3, 5: 2, 6: 4, 7: 5, 8: 6, 9: 8, 10: 30, 71: 8, 74: 60}.get(code, max(1, e['gold']))
        e['gold'] = max(1, e['gold'])
        L = p.level
        need = max(L, L * 10 - e['def'])
        if r == 'rare':
            need_r = max(1, need // RARE_DIV.get(code, 1))
            e['exp'] = max(1, int(RARE_LEVELS * need_r / emag))
        else:
            share = LEVELS_PER_AREA / self.foes_in(area)
            if r == 'boss' or code == 10: share *= 3
            e['exp'] = max(1, int(need * share * GOLD_WEIGHT.get(rank, 1) / emag))
        for k, v in e.items(): rec[k] = str(v)


def main():
    if len(sys.argv) != 2: sys.exit(__doc__)
    content = Content(sys.argv[1])
    t = Tuner(content)
    w = walk_gen.true_ending(content, set(), 'Endingtrue2', t)
    path = os.path.join(sys.argv[1], 'PEnemy.json')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('[\n' + ',\n'.join(json.dumps(r, ensure_ascii=False) for r in w.enemies) + '\n]\n')
    print(f'{len(t.done)} kinds set; the walk ends at level {w.p.level}')


if __name__ == '__main__':
    main()
