#!/usr/bin/env python3
"""explore.py [--seeds A-B] [--steps N] [--content DIR]: a bot that wanders the world.

Each seed plays a new game in its own store, in an order of its own: in every stage it comes
to it fights what it can hurt, takes what it finds, pokes what it can poke, then leaves by a
way chosen at random (a stair, a door, a building). A player who comes to a stage that can only
be left by dying is stuck there; so is the bot. For each seed that got stuck it prints a line
naming the seed, the stage and the state, and it exits 1; it exits 0 when no seed got stuck.

It plays the game that ./build.sh built (build/taptower) or the executable named by the
environment variable TAPTOWER, through the driver reading commands from standard input."""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
S = 'Stage/StageA/'

FOES = ('Enemy', 'EnemyBoss', 'EnemyFire', 'EnemyBakudan', 'EnemyJigenbakudan')
FINDS = ('Treasure', 'Item')
POKES = ('Parts', 'PartsMimi', 'PartsMimi2', 'PartsSakenomono', 'PartsSwitch', 'PartsDaiza', 'PartsRouya',
         'Vase', 'PillarBrake')
EXITS = ('StairUp', 'PartsMove', 'MagicSquare', 'Build', 'BuildAirplain', 'BuildRainbow', 'BuildRock')
POKE_TAPS = 12      # a talking object is tapped this often a visit: enough for every chore
HOLD_LIMIT = 40     # seconds a foe is held before the bot gives it up
BLOCK_TAPS = 30     # taps on a foe that a hold does not hurt
# Five fixed ticks a frame: the world's rules run on its ticks as ever, in a fifth of the frames.
FRAME = 0.1


class Game:
    """One game process, its driver answering a line at a time."""

    def __init__(self, exe, store, seed, content):
        cmd = [exe, '--script', '-', '--store', store, '--seed', str(seed), '--cache', 'none']
        if content: cmd += ['--content', content]
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  text=True, bufsize=1)
        self.mark = 0

    def run(self, *lines):
        """Runs lines; returns what they printed (errors included), up to a marker of our own."""
        self.mark += 1
        tag = f'explore-{self.mark}'
        for line in lines: self.p.stdin.write(line + '\n')
        # Nothing is at this path, so it reads 0: a marker that cannot be mistaken for the game's output.
        self.p.stdin.write(f'print visible:{tag}\n')
        self.p.stdin.flush()
        out = []
        while True:
            line = self.p.stdout.readline()
            if not line: raise RuntimeError('the game ended: ' + ''.join(out[-5:]))
            if line.startswith(f'visible:{tag} ='): return out
            out.append(line.rstrip('\n'))

    def value(self, ref):
        for line in self.run(f'print {ref}'):
            if line.startswith(ref + ' = '): return line[len(ref) + 3:]
        return ''

    def number(self, ref):
        try: return float(self.value(ref))
        except ValueError: return 0.0

    def ok(self, *lines):
        """Runs lines; false when one of them could not be run (nothing there to tap, say)."""
        return not any(': ' in l and ('.tt' in l.split(': ')[0] or l.startswith('stdin:')) for l in self.run(*lines))

    def dump(self):
        text = '\n'.join(self.run('dump'))
        start, end = text.find('{'), text.rfind('}')
        return json.loads(text[start:end + 1]) if start >= 0 else {}

    def close(self):
        try:
            self.p.stdin.close()
            self.p.wait(timeout=10)
        except Exception:
            self.p.kill()


class Explorer:
    def __init__(self, game, rng):
        self.g, self.rng = game, rng
        self.visits = 0
        self.buildings = set()
        self.stairs = set()
        self.foe_class = {}
        self.verbose = False
        self.deaths = 0

    def stage(self): return self.g.value('MainMgr.stage_code')

    def dead(self): return self.g.number('Player.isDead') >= 1

    def look(self):
        """The stage's objects by what a player can do with them, as paths; foes keep their class."""
        seen = {'foe': [], 'find': [], 'poke': [], 'exit': []}
        self.foe_class = {}
        for path, parts in self.g.dump().items():
            if not path.startswith(S) or 'hit' not in parts or path.endswith('SelectorBuild'): continue
            classes = set(parts) - {'sprite', 'hit', 'anim', 'label'}
            for kind, names in (('foe', FOES), ('find', FINDS), ('poke', POKES), ('exit', EXITS)):
                if classes & set(names): seen[kind].append(path)
            if 'CharaCat' in classes: seen['exit'].append(path)
            if any(c.startswith('Build') for c in classes): self.buildings.add(path)
            if 'StairUp' in classes: self.stairs.add(path)
            for c in classes & set(FOES): self.foe_class[path] = c
        return seen

    def shown(self, path): return self.g.number(f'visible:{path}') >= 1

    def foe_hp(self, path): return self.g.number(f'{path}:{self.foe_class[path]}.hp')

    def recover(self):
        """A fallen bot declines the continue and is home again."""
        self.deaths += 1
        self.g.run('release', 'ticks 130')
        self.g.ok('tap @ContinueBtnNo')
        self.g.run('ticks 120')

    def fight(self, path):
        """Holds on a foe, then taps it if a hold does nothing. Returns 'won', 'dead', 'unhurt' (nothing
        the bot does hurts it: it wants an item) or 'strong' (the bot let go to stay alive)."""
        if not self.shown(path): return 'won'
        start = self.foe_hp(path)
        self.g.run(f'hold {path}')
        for waited in range(HOLD_LIMIT):
            self.g.run('seconds 1')
            if not self.shown(path): break
            if self.dead(): return 'dead'
            if waited >= 3 and self.foe_hp(path) >= start: break
            if self.g.number('Player.hp') * 4 < self.g.number('Player.hp_max'): 
                self.g.run('release', 'ticks 30')
                return 'strong'
        self.g.run('release', 'ticks 30')
        if not self.shown(path): return 'won'
        if self.foe_hp(path) < start: return 'strong'
        for _ in range(BLOCK_TAPS):
            if not self.shown(path) or not self.g.ok(f'tap {path}', 'ticks 6'): break
        if not self.shown(path): return 'won'
        return 'strong' if self.foe_hp(path) < start else 'unhurt'

    def leave(self, here):
        """Tries the stage's ways out in a random order; the stage it went to, or None."""
        exits = self.seen['exit']
        for path in self.rng.sample(exits, len(exits)):
            if self.dead(): return None
            # A building answers its first tap with its panel and its second by going in.
            taps = [f'tap {path}'] * (2 if path in self.buildings else 1)
            if not self.g.ok(*taps, 'ticks 80'): continue
            if self.g.value('scene') != 'Main': return 'the end'
            now = self.stage()
            if now != here: return now
        return None

    def shop(self):
        """Spends what it carries, as a player does between fights."""
        self.g.run('tap MenuBar/MenuBtnShop', 'frames 2')
        for kind in ('Str', 'Def', 'Hp', 'Speed', 'Luck'): self.g.ok(f'tap MShop/BuyAll{kind}')
        self.g.run('tap MenuBar/MenuBtnMain', 'frames 2')

    def barred(self, outcome):
        """Why the stage cannot be left but by falling, or None: a foe that nothing hurts stands
        between the player and the stair (what is left to clear is more than the rest can count),
        and no other way out is open."""
        unhurt = [p for p, o in outcome.items() if o == 'unhurt' and self.shown(p)]
        if not unhurt: return None
        others = sum(self.g.number(f'{p}:{self.foe_class[p]}.clear_cnt') for p in self.foe_class
                     if p not in unhurt and self.shown(p))
        if self.g.number('MainMgr.clear_cnt') <= others: return None
        stairs = set(self.stairs)
        if any(p not in stairs and self.shown(p) for p in self.seen['exit']): return None
        return 'the stair waits for ' + ', '.join(p[len(S):] for p in unhurt) + ', which nothing hurts'

    def visit(self):
        """Plays the stage it stands in. Returns the stage it went on to, or (None, why) when the
        only way out was to fall."""
        here = self.stage()
        self.visits += 1
        self.shop()
        # One look a visit: what shows later (a stair, a chest) is in it already, hidden.
        seen = self.seen = self.look()
        outcome = {}
        for path in self.rng.sample(seen['foe'], len(seen['foe'])):
            outcome[path] = self.fight(path)
            if self.verbose: print(f'    {path[len(S):]}: {outcome[path]}', file=sys.stderr)
            if outcome[path] == 'dead':
                why = self.barred(outcome)
                if why: return None, why
                self.recover()
                return self.stage(), None
        for path in seen['find'] + self.rng.sample(seen['poke'], len(seen['poke'])):
            taps = POKE_TAPS if path in seen['poke'] else 1
            for _ in range(taps):
                if not self.g.ok(f'tap {path}', 'frames 2'): break
        self.g.run('ticks 10')
        went = self.leave(here)
        if went: return went, None
        if self.dead():
            self.recover()
            return self.stage(), None
        why = self.barred(outcome)
        if why: return None, why
        if not any(o == 'strong' for o in outcome.values()): return None, 'no way out'
        # Only foes too strong for it stand in the way: the ordinary loss, not a trap.
        for path, o in outcome.items():
            while o == 'strong' and self.shown(path) and not self.dead():
                o = self.fight(path)
                if o == 'unhurt': return None, self.barred({**outcome, path: o}) or 'no way out'
                outcome[path] = o
        if self.dead():
            self.recover()
            return self.stage(), None
        return self.leave(here), 'no way out'

    def state(self):
        items = [str(i) for i in range(81) if self.g.number(f'MainMgr.num_item[{i}]') >= 1]
        return (f"level {self.g.value('Player.level')}, hp {self.g.value('Player.hp')}/"
                f"{self.g.value('Player.hp_max')}, gold {self.g.value('Player.gold')}, "
                f"items {' '.join(items) or 'none'}, {self.visits} visits, {self.deaths} deaths")


def explore(exe, seed, steps, content, verbose=False):
    with tempfile.TemporaryDirectory(prefix='explore-') as tmp:
        g = Game(exe, os.path.join(tmp, 'save.db'), seed, content)
        try:
            g.run(f'frametime {FRAME}', 'scene Main', 'frames 2')
            bot = Explorer(g, random.Random(seed))
            bot.verbose = verbose
            for _ in range(steps):
                here = bot.stage()
                went, why = bot.visit()
                if verbose: print(f'  seed {seed}: {here} -> {went or why}', file=sys.stderr)
                if went == 'the end': return None
                if went is None: return f'seed {seed}: stuck at {here} ({why}): {bot.state()}'
            return None
        finally:
            g.close()


def seed_range(text):
    a, _, b = text.partition('-')
    return range(int(a), int(b or a) + 1)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--seeds', default='1-20', type=seed_range, help='seeds to play, A-B (default 1-20)')
    ap.add_argument('--steps', default=150, type=int, help='stage visits a seed plays (default 150)')
    ap.add_argument('--content', default='', help='content folder (default: the game\'s own)')
    ap.add_argument('--verbose', action='store_true', help='tell every stage move on standard error')
    args = ap.parse_args()
    exe = os.environ.get('TAPTOWER') or os.path.join(ROOT, 'build', 'taptower')
    if not os.access(exe, os.X_OK): sys.exit(f'explore.py: no game at {exe} (run ./build.sh, or set TAPTOWER)')
    stuck = 0
    for seed in args.seeds:
        report = explore(exe, seed, args.steps, args.content, args.verbose)
        if report:
            stuck += 1
            print(report, flush=True)
    print(f'{len(args.seeds) - stuck} of {len(args.seeds)} seeds never stuck')
    return 1 if stuck else 0


if __name__ == '__main__':
    sys.exit(main())
