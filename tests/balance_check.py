#!/usr/bin/env python3
"""balance_check.py TAPTOWER CONTENT SCRIPTS: plays the first true ending's walk and holds its
measured figures to the curve the world is made for.

Each fight of the walk is framed by `print` lines: health before, `print stats` before and
after the hold (the active time between them is how long the foe took, its last blink
included) and health after. The walk's own plan (walk_gen.py) says which foe each hold was."""
import os, re, statistics, subprocess, sys, tempfile

TAPTOWER, CONTENT, SCRIPTS = sys.argv[1:4]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools'))
import walk_gen
from world_map import Content
from world_sim import Player, foe_numbers

AREAS = ['Tower', 'Lighthouse', 'Grove', 'Castle', 'Desert', 'Sea', 'Spike', 'Ice', 'Abyss', 'Space', 'Spark',
         'Volcano', 'Sky']
problems = []


def check(ok, text):
    if not ok: problems.append(text)


content = Content(CONTENT)
plan = walk_gen.true_ending(content, {'Lighthouse/Lighthouse04'}, 'Endingtrue')
script = os.path.join(SCRIPTS, 'walk_true.tt')
with tempfile.TemporaryDirectory() as d:
    run = subprocess.run([TAPTOWER, '--script', script, '--store', os.path.join(d, 's.db'), '--content', CONTENT,
                          '--seed', '1', '--lang', 'en'], capture_output=True, text=True)
check(run.returncode == 0, f'the walk itself failed (exit {run.returncode})')
lines = run.stdout.splitlines()
stats = [l for l in lines if l.startswith('game time')]
hps = [int(l.split('= ')[1]) for l in lines if l.startswith('Player.hp =')]
maxes = [int(l.split('= ')[1]) for l in lines if l.startswith('Player.hp_max =')]
active = [float(re.search(r'active ([\d.]+) s', l).group(1)) for l in stats]
check(len(active) == 2 * len(plan.fights) + 1 and len(hps) == 2 * len(plan.fights) == len(maxes),
      'the walk printed other figures than its plan has fights: run walk_gen.py again')

foes, bosses = {}, []
for k, (stage, name, code, role, _) in enumerate(plan.fights[:len(hps) // 2]):
    area = stage.split('/')[0]
    took = active[2 * k + 1] - active[2 * k]
    # Health lost in the fight: what the last blow's level-ups gave back (each level's health
    # and the energy bottles' share) is not part of what the fight cost.
    before, after, max_before, max_after = hps[2 * k], hps[2 * k + 1], maxes[2 * k], maxes[2 * k + 1]
    heal = 0
    if max_after > max_before: heal = max_after - max_before + int(plan.fights[k][4]['bottles'] / 100 * max_after)
    cost = (before - after + heal) / max_before
    if role == 'foe': foes.setdefault(area, []).append(took)
    if role == 'boss' and area in AREAS: bosses.append((stage, code, took, cost))

print('area        foes  median s   (ordinary foes 1.5-5 s)')
for a in AREAS:
    t = foes.get(a, [])
    m = statistics.median(t) if t else 0
    print(f'{a:10s} {len(t):5d} {m:9.2f}')
    check(t and 1.5 <= m <= 5, f'{a}: the median foe takes {m:.2f} s, outside 1.5-5 s')
print('boss stage                 s     health   (6-20 s, 20-70%)')
for stage, code, took, cost in bosses:
    print(f'{stage:22s} {took:6.1f} {cost:8.0%}')
    check(6 <= took <= 20, f'{stage}: the boss took {took:.1f} s, outside 6-20 s')
    check(0.2 <= cost <= 0.7, f'{stage}: the boss cost {cost:.0%} of health, outside 20-70%')
last = bosses[-1]
check(all(last[2] >= b[2] and last[3] >= b[3] for b in bosses), f'{last[0]}: the last boss is not the hardest fight')

total = float(re.search(r'active ([\d.]+) s', stats[-1]).group(1))
print(f'active play {total:.0f} s (at least 2700 s)')
check(total >= 2700, f'the walk holds {total:.0f} s of active play, under 45 minutes')
with open(script) as f:
    text = f.read()
check('clock +' not in text, 'the walk rests (clock +)')
visits = re.findall(r'^# ---- (\S+)$', text, re.M)
for s in set(visits):
    check(visits.count(s) <= 2, f'{s} is fought {visits.count(s)} times')

# The purse, from the plan (gold and levels follow the content exactly; only fights are chance).
p = plan.p
print(f'gold won {p.gold_won}, lost to a full wallet {p.gold_lost / p.gold_won:.1%}; first purchase at {p.first_buy:.0f} s')
check(p.gold_lost <= 0.1 * p.gold_won, 'more than a tenth of the gold won is lost to a full wallet')
check(p.first_buy is not None and p.first_buy <= 300, 'no purchase within the first five minutes')
check(not p.shop_stalls, f'a full wallet below every price of the shop: {p.shop_stalls[:3]}')
check(plan.crystals_at_first_boss, 'no energy crystal (health regeneration) before the first boss')

# A rare foe is worth at most what its area brings.
levels = {}
for stage, name, code, role, f in plan.fights:
    levels[stage.split('/')[0]] = levels.get(stage.split('/')[0], 0) + f['levels']
print('rare foes: levels one is worth, against its area\'s')
for rare, (stage, player) in plan.rares.items():
    q = Player(); q.__dict__.update(player)
    got = q.defeat(foe_numbers(plan.enemies[rare]), rare)
    area = stage.split('/')[0]
    print(f'{rare} {stage:18s} {got:4d} {levels.get(area, 0):4d}')
    check(got <= levels.get(area, 0), f'{stage}: rare {rare} is worth {got} levels, more than its area\'s {levels.get(area, 0)}')

for line in problems: print('FAIL', line)
sys.exit(1 if problems else 0)
