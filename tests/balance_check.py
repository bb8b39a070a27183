#!/usr/bin/env python3
"""balance_check.py [--seed N] TAPTOWER CONTENT SCRIPTS [CURVE_TSV]: plays the first true ending's walk and
holds its measured figures to the curve the world is made for; the other seeds of the three walks
must still reach their endings. With CURVE_TSV it also writes the measured curve there (the
strength plot of tools/world_map.py draws it).

Each fight of the walk is framed by `print` lines: health and its maximum before, `print stats`
before and after the hold (the active time between them is how long the foe took, its last blink
included), health and its maximum after. A boss's hold is cut into slices that each print the
player's health, so its cost is the lowest health of the fight. The walk's own plan (walk_gen.py)
says which foe each hold was."""
import collections, os, re, statistics, subprocess, sys, tempfile

args = sys.argv[1:]
SEED = 1   # --seed N measures another seed's walk (by hand: the test measures seed 1)
if '--seed' in args:
    i = args.index('--seed'); SEED = int(args[i + 1]); del args[i:i + 2]
if len(args) not in (3, 4): sys.exit(__doc__)
TAPTOWER, CONTENT, SCRIPTS = args[:3]
CURVE = args[3] if len(args) > 3 else None
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools'))
import walk_gen
from world_map import Content, load
from world_sim import Player, foe_numbers

AREAS = ['Tower', 'Lighthouse', 'Grove', 'Castle', 'Desert', 'Sea', 'Spike', 'Ice', 'Abyss', 'Space', 'Spark',
         'Volcano', 'Sky']
FOE_SECONDS, BOSS_SECONDS, BOSS_COST = (1.5, 5.0), (6.0, 20.0), (0.2, 0.7)
PLAYTIME, NEWS_GAP, TWINS = 2700, 600, 0.15
problems = []


def check(ok, text):
    if not ok: problems.append(text)


def play(script, seed, d):
    return subprocess.Popen([TAPTOWER, '--script', script, '--store', os.path.join(d, f'{os.path.basename(script)}.{seed}.db'),
                             '--content', CONTENT, '--seed', str(seed), '--lang', 'en'],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


content = Content(CONTENT)
plan = walk_gen.true_ending(content, {'Lighthouse/Lighthouse04'}, 'Endingtrue')
script = os.path.join(SCRIPTS, 'walk_true.tt')
with tempfile.TemporaryDirectory() as d:
    runs = {(w, s): play(os.path.join(SCRIPTS, w), s, d) for w in ('walk_true.tt', 'walk_bad.tt', 'walk_true2.tt')
            for s in sorted({1, 2, 3, SEED}) if s > 1 or w == 'walk_true.tt'}
    outs = {k: p.communicate()[0] for k, p in runs.items()}
for (w, s), p in runs.items():
    check(p.returncode == 0, f'{w} with seed {s} does not reach its ending (exit {p.returncode})')

# The printed figures in order: health, maximum health and stats lines.
out = [l for l in outs[('walk_true.tt', SEED)].splitlines() if l.startswith(('Player.hp', 'game time'))]
fights, k = [], 0
active_at = []   # active seconds of each `print stats` in turn
try:
    for _ in plan.fights:
        hp, hp_max, t0 = out[k], out[k + 1], out[k + 2]
        k += 3
        low = []
        while out[k].startswith('Player.hp ='):
            low.append(int(out[k].split('= ')[1])); k += 1
        t1, hp2, hp_max2 = out[k], out[k + 1], out[k + 2]
        k += 3
        a0, a1 = (float(re.search(r'active ([\d.]+) s', t).group(1)) for t in (t0, t1))
        active_at += [a0, a1]
        fights.append({'before': int(hp.split('= ')[1]), 'max': int(hp_max.split('= ')[1]), 'took': a1 - a0,
                       'after': int(hp2.split('= ')[1]), 'max_after': int(hp_max2.split('= ')[1]), 'low': low})
    total = float(re.search(r'active ([\d.]+) s', out[k]).group(1))
    active_at.append(total)
except (IndexError, AttributeError):
    sys.exit('FAIL the walk printed other figures than its plan has fights: run walk_gen.py again')

foes, bosses = {}, []
last_boss = max(i for i, fight in enumerate(plan.fights) if fight[3] == 'boss')
longest = max(f['took'] for i, f in enumerate(fights) if i != last_boss)
for (stage, name, code, role, _), f in zip(plan.fights, fights):
    area = stage.split('/')[0]
    if role == 'foe': foes.setdefault(area, []).append(f['took'])
    if role == 'boss' and area in AREAS:
        low = min(f['low']) if f['low'] else f['after']
        bosses.append((stage, code, f['took'], (f['before'] - low) / f['max']))

curve = []
print('area        foes  median s   (ordinary foes %.1f-%.0f s)' % FOE_SECONDS)
for a in AREAS:
    t = foes.get(a, [])
    m = statistics.median(t) if t else 0
    curve.append(('foes', a, m))
    print(f'{a:10s} {len(t):5d} {m:9.2f}')
    check(t and FOE_SECONDS[0] <= m <= FOE_SECONDS[1], f'{a}: the median foe takes {m:.2f} s, outside 1.5-5 s')
print('boss stage                 s  lowest health   (6-20 s, costs 20-70%)')
for stage, code, took, cost in bosses:
    curve.append(('boss', stage, took, cost))
    print(f'{stage:22s} {took:6.1f} {cost:8.0%}')
    check(BOSS_SECONDS[0] <= took <= BOSS_SECONDS[1], f'{stage}: the boss took {took:.1f} s, outside 6-20 s')
    check(BOSS_COST[0] <= cost <= BOSS_COST[1], f'{stage}: the boss cost {cost:.0%} of health, outside 20-70%')
last = bosses[-1]
check(all(last[3] >= b[3] for b in bosses[:-1]), f'{last[0]}: another boss costs more health than the last')
check(last[2] >= longest, f'{last[0]}: the last boss ({last[2]:.1f} s) is not the longest fight ({longest:.1f} s)')

print(f'active play {total:.0f} s (at least {PLAYTIME} s)')
check(total >= PLAYTIME, f'the walk holds {total:.0f} s of active play, under 45 minutes')
with open(script) as f:
    text = f.read().splitlines()
check(not any(l.startswith('clock +') for l in text), 'the walk rests (clock +)')
visits = collections.Counter(m.group(1) for l in text for m in [re.match(r'^# ---- (\S+)$', l)] if m)
for s, n in visits.items():
    check(n <= 2, f'{s} is fought {n} times')

# Something new at least every ten minutes of play: a new area, the first of an item, a story flag.
news, seen, stats_seen = [], set(), 0
for l in text:
    if l == 'print stats': stats_seen += 1
    m = re.match(r'expect MainMgr\.(stage_code == (\w+)/|num_item\[(\d+)\] (?:==|>=) 1$|flag\[(\d+)\] == [1-9])', l)
    if not m: continue
    what = ('area', m.group(2)) if m.group(2) else ('item', m.group(3)) if m.group(3) else ('flag', m.group(4))
    if what in seen or (what[0] == 'item' and 63 <= int(what[1]) <= 80): continue
    seen.add(what)
    news.append((active_at[max(0, stats_seen - 1)] if stats_seen else 0.0, what))
gaps = [(b[0] - a[0], a[1], b[1]) for a, b in zip(news, news[1:] + [(total, ('end', ''))])]
widest = max(gaps)
print(f'{len(news)} new things; the widest gap {widest[0]:.0f} s, between {widest[1]} and {widest[2]}')
check(widest[0] <= NEWS_GAP, f'{widest[0]:.0f} s of play without anything new, after {widest[1]}')

# The purse, from the plan (gold and levels follow the content exactly; only fights are chance).
p = plan.p
print(f'gold won {p.gold_won}, lost to a full wallet {p.gold_lost / p.gold_won:.1%}; first purchase at {p.first_buy:.0f} s')
check(p.gold_lost <= 0.1 * p.gold_won, 'more than a tenth of the gold won is lost to a full wallet')
check(p.first_buy is not None and p.first_buy <= 300, 'no purchase within the first five minutes')
check(not p.shop_stalls, f'a full wallet below every price of the shop: {p.shop_stalls[:3]}')
check(plan.crystals_at_first_boss, 'no energy crystal (health regeneration) before the first boss')

# A rare foe is a find, worth at least a level and at most what its area brings.
levels = {}
for stage, name, code, role, f in plan.fights:
    levels[stage.split('/')[0]] = levels.get(stage.split('/')[0], 0) + f['levels']
print('rare foes: levels one is worth, against its area\'s')
for rare, (stage, player) in sorted(plan.rares.items()):
    q = Player(); q.__dict__.update(player)
    got = q.defeat(foe_numbers(plan.enemies[rare]), rare)
    area = stage.split('/')[0]
    print(f'{rare} {stage:18s} {got:4d} {levels.get(area, 0):4d}')
    check(1 <= got <= levels.get(area, 0), f'{stage}: rare {rare} is worth {got} levels, its area {levels.get(area, 0)}')

# Stages that differ: an area stage whose foes (kinds by rank, and how many) and objects
# (positions aside) are another's is a twin.
rank = re.compile(r'Prefabs/Enemy/(?:' + '|'.join(AREAS) + r')(\d)$')
shapes = {}
for a in AREAS[1:]:
    folder = os.path.join(CONTENT, 'Prefabs', 'Stage', a)
    for f in sorted(os.listdir(folder)):
        foes_, objs = collections.Counter(), collections.Counter()
        for ch in load(os.path.join(folder, f)).get('children', []):
            if ch.get('name') in ('Back', 'StairUp'): continue
            t = ch.get('template', ch.get('name', ''))
            m = rank.match(t)
            (foes_ if ch.get('name', '').startswith('Enemy') else objs)[('rank ' + m.group(1)) if m else t] += 1
        shapes[f'{a}/{f[:-5]}'] = (frozenset(foes_.items()), frozenset(objs.items()))
alike = collections.Counter(shapes.values())
twins = sorted(s for s, v in shapes.items() if alike[v] > 1)
print(f'{len(twins)} of {len(shapes)} area stages have a twin {twins[:6]}')
check(len(twins) <= TWINS * len(shapes), f'{len(twins)} of {len(shapes)} area stages have a structural twin: {twins}')

if CURVE:
    with open(CURVE, 'w') as f:
        f.write('kind\twhere\tseconds\tcost\n')
        for row in curve:
            f.write('\t'.join(str(round(v, 3)) if isinstance(v, float) else str(v) for v in row) + ('\n' if len(row) == 4 else '\t\n'))
for line in problems: print('FAIL', line)
sys.exit(1 if problems else 0)
