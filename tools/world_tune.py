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
SECONDS = {1: 4.7, 2: 4.9, 3: 5.25, 4: 9.0}
LOSS = {1: 0.015, 2: 0.022, 3: 0.028, 4: 0.035}
# Speed and defence against the player's, by rank; each area turns the pattern so that its
# quick kind and its armoured kind are not the same ranks as the last area's.
SPEED = [0.45, 1.6, 0.8, 1.2]
DEFENCE = [0.2, 0.35, 0.55, 0.45]
GOLD_WEIGHT = {1: 0.8, 2: 1.0, 3: 1.15, 4: 1.3}
# How long an area's kinds are set to take, against the seconds by rank below. An early area's
# player grows fast inside it (a level is a large step at level 25), so its kinds fall ever
# quicker as he climbs, a late one's hardly; and the areas mix their ranks differently. The
# factors were measured on the walk so that each area's typical foe takes about four seconds.
PACE = {'Lighthouse': 1.25, 'Grove': 1.27, 'Castle': 1.05, 'Desert': 1.05, 'Sea': 0.88, 'Spike': 0.86, 'Ice': 0.93,
        'Abyss': 0.92, 'Space': 0.93, 'Spark': 0.86, 'Volcano': 0.86, 'Sky': 0.95}
# The bosses: seconds, the share of health gone at the fight's lowest point, speed against the
# player's. Even speeds give the most exchanges for the time, and so the steadiest fight; still,
# a fight of thirty exchanges ends ten points of health either way of its mark, so the first
# area boss, fought before the gloves quicken the blows, is set nearer the middle of its band.
# The sky's three bosses, fought at thirty exchanges a second, climb to the hardest fight.
BOSS = {'default': (12.5, 0.37, 1.0), 88: (18.5, 0.62, 1.0), 87: (15.0, 0.44, 1.0), 86: (14.5, 0.42, 1.0),
        75: (15.0, 0.42, 1.0),
        74: (9.0, 0.35, 1.0), 10: (7.0, 0.35, 1.0)}
LEVELS_PER_AREA = 11
STAGE_GOLD = 0.28       # of the wallet's cap, one stage's foes together
RARE_LEVELS = 5         # what a rare foe's defeat is worth, in levels

AREAS = ['Tower', 'Crypt', 'Keep', 'Lighthouse', 'Grove', 'Castle', 'Desert', 'Sea', 'Spike', 'Ice', 'Abyss',
         'Space', 'Spark', 'Volcano', 'Sky', 'Map']
# The tower's kinds by rank; the training dummy and the slime stay as they are (the first
# lessons, and the scenario tests that read them).
TOWER_RANKS = {3: 1, 4: 1, 6: 2, 7: 2, 9: 3}
FIXED = {0, 1, 2, 71, 72, 73, 74}  # the keep's bomb and king are set by hand, its scenes test them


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
        boss = r == 'boss' or code == 10
        if boss:
            secs, loss, sr = BOSS.get(code, BOSS['default'])
            dr = 0.5
        elif r == 'rare':
            secs, loss, sr, dr = 5.0, 0.04, 1.0, 0.0
        else:
            # A guardian stays a guardian: no area makes it much longer than its rank's time.
            pace = PACE.get(area, 1.0)
            secs, loss = SECONDS[rank] * (min(pace, 1.1) if rank == 4 else pace), LOSS[rank]
            sr = SPEED[(rank - 1 + i) % 4]
            dr = DEFENCE[(rank - 1 + 2 * i) % 4]
        e = {'speed': max(1, round(sr * p.speed)), 'def': max(1, int(dr * p.str)),
             'luck': max(2, round(0.85 * p.luck)), 'hp': 1, 'str': 0, 'gold': 0, 'exp': 0}
        if boss:
            # No lucky blows against a boss: how long it stands is its health, not the dice.
            e['luck'] = p.luck + 2
        if r == 'rare':
            # No defence at all, so the level rule's cuts for these kinds do not apply: its
            # experience is a few levels' worth whatever the player still needs for the next.
            e['def'] = 0
        if r == 'block':
            e['speed'] = 0; e['luck'] = 1
        _, dealt, pe, _ = exchange(p, dict(e, hp=10 ** 17), p.items[5])
        if r == 'block':
            e['hp'] = max(1, int(blow(p.str, e['def'], 10 ** 17) * 5))
        else:
            n = max(1.0, (secs - BLINK) / interval + 1)
            e['hp'] = max(1, round(n * dealt))
            if pe > 0:
                # The crystals heal while the fight lasts: a fight that is to leave the player
                # that far down must take that much more.
                want = (loss * p.hp_max + p.regen() * (secs - BLINK)) / (n * pe)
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
            e['gold'] = {3: 3, 4: 4, 5: 2, 6: 6, 7: 7, 8: 7, 9: 10, 10: 30, 71: 8, 74: 60}.get(code, max(1, e['gold']))
        e['gold'] = max(1, e['gold'])
        L = p.level
        need = max(L, L * 10 - e['def'])
        if r == 'rare':
            e['exp'] = max(1, int(RARE_LEVELS * L * 10 / emag))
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
