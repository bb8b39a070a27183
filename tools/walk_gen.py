#!/usr/bin/env python3
"""walk_gen.py CONTENT_DIR OUT_DIR: writes the walkthroughs from an empty store to the three
endings (walk_bad.tt, walk_true.tt, walk_true2.tt) from the stage templates.

Every stage of the way is played the same plain way: each enemy held until it falls (blocks
tapped), vases broken and what they hide taken, switches and pedestals tapped, the chest
emptied, a minute of rest and all gold spent in the shop, then the stair. The island's errands
(Mimi, the drunk and his barkeeper, the hazard places and their lights, the rock) are written out below in the
order a player meets them. Nothing is set: the scripts use taps, holds, keys, waiting, the
clock and the shop only, so they fail whenever the content stops being finishable."""
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from world_map import Content, walk, load, num
from world_sim import Player, fight, foe_numbers, flame_with_pendant, hold_for

S = 'Stage/StageA/'
BLOCK_TAPS = 12    # taps that break a block at most; a block is tuned to fall well before
BOSS_SLICE = 0.25  # seconds between two looks at the player's health in a boss fight


def role(name, classes):
    if 'EnemyBoss' in classes: return 'boss'
    if 'EnemyFire' in classes: return 'fire'
    if 'EnemyBakudan' in classes: return 'bomb'
    if 'EnemyJigenbakudan' in classes: return 'timebomb'
    if name.startswith('EnemyRare'): return 'rare'
    if 'Block' in name or 'Floor' in name: return 'block'
    return 'foe'


class Walk:
    def __init__(self, content, tuner=None):
        self.c = content
        self.enemies = load(os.path.join(content.root, 'PEnemy.json'))
        self.lines = []
        self.code = 'House/House01'  # a new game starts at home
        self.held = set()  # lying items taken so far: one held before is gone from its place
        self.p = Player()
        self.tuner = tuner  # world_tune.py sets the foes from the player who meets them
        self.fights = []    # (stage, foe name, code, role, expected fight) in the order fought
        self.rested = 0.0   # seconds held past the expected fall of a foe
        self.rares = {}     # rare foe -> (its stage, the player met there), left alone by the walk
        self.crystals_at_first_boss = None
        self.flags = set()  # story flags the walk's own taps have set
        self.trail = []     # (stage, level, strength, defence, maximum health) after each stage cleared

    def out(self, *ls):
        """Script lines; the player's game time moves as the game's will."""
        for l in ls:
            w = l.split()
            if w[0] == 'tap': self.p.pass_time(2 / 60)
            elif w[0] == 'frames': self.p.pass_time(int(w[1]) / 60)
            elif w[0] == 'ticks': self.p.pass_time(math.ceil(int(w[1]) * 0.02 * 60 - 1e-9) / 60)
            elif w[0] == 'seconds': self.p.pass_time(math.ceil(float(w[1]) * 60 - 1e-9) / 60)
        self.lines.extend(ls)

    def comment(self, text): self.lines.append('# ' + text)

    def expect_stage(self, code):
        self.code = code
        self.out(f'expect MainMgr.stage_code == {code}')

    def move(self, path, code):
        """A stair, door, ladder or path: one tap; without the moving fade the stage is there
        in the next frame, its objects placed in the one after."""
        self.out(f'tap {S}{path}', 'frames 2')
        self.expect_stage(code)

    def enter(self, build, code):
        """A building: the first tap selects it, the second goes in."""
        self.out(f'tap {S}{build}', f'tap {S}{build}', 'frames 2')
        self.expect_stage(code)

    def tap(self, path, times=1):
        for _ in range(times): self.out(f'tap {S}{path}')

    def take(self, path, item, chest=False):
        """A lying item or a flag chest, taken: it is held once."""
        self.tap(path)
        self.out(f'expect MainMgr.num_item[{item}] == 1')
        self.held.add(item)
        self.p.take(item, chest)

    def talk(self, who, flag, times=1, value=1):
        """Talks (or taps an object) until the story flag it sets holds; what it shows comes next frame."""
        self.tap(who, times)
        self.out(f'expect MainMgr.flag[{flag}] == {value}', 'frames 2')

    def shop(self):
        """All the gold spent, one purchase at a time and the cheapest first, as the player's
        purse allows; no visit when nothing can be bought."""
        plan = self.p.shop_plan()
        if not plan: return
        names = {'hp': 'BuyHp', 'str': 'BuyStr', 'def': 'BuyDef', 'speed': 'BuySpeed', 'luck': 'BuyLuck'}
        self.out('tap MenuBar/MenuBtnShop', 'frames 1', *[f'tap MShop/{names[k]}' for k in plan],
                 'tap MenuBar/MenuBtnMain', 'frames 1')

    def children(self, code):
        return list(walk(self.c.node('Prefabs/Stage/' + code)))[1:]

    def foes(self, code):
        """The stage's enemies in scene order as (name, enemy_code, classes)."""
        found = []
        for n in self.children(code):
            classes = [b['class'] for b in n['behaviours']]
            if not n['name'].startswith('Enemy') or not any(c.startswith('Enemy') for c in classes): continue
            ec = next((b.get('enemy_code', 1) for b in n['behaviours'] if 'enemy_code' in b), 1)
            cc = next((b.get('clear_cnt', 1) for b in n['behaviours'] if b['class'].startswith('Enemy')), 1)
            found.append((n['name'], ec, classes, cc))
        return found

    def clear_count(self, code):
        root = self.c.node('Prefabs/Stage/' + code)
        return next(num(b['clear_cnt']) for b in root['behaviours'] if b['class'] == 'StageA')

    def numbers(self, name, code, r):
        if self.tuner: self.tuner(self, name, code, r)
        e = foe_numbers(self.enemies[code])
        if r == 'fire': e = flame_with_pendant(self.p)
        return e

    def fight(self, code):
        foes = self.foes(code)
        for name, ec, classes, _ in foes:
            if role(name, classes) != 'rare': continue
            if self.tuner: self.tuner(self, name, ec, 'rare')
            state = dict(self.p.__dict__, items=list(self.p.items), up=dict(self.p.up), price=dict(self.p.price))
            self.rares[ec] = (self.code, state)
        # A rare enemy is a reward, never the way on. A bomb counts for nothing; with the round
        # crystal from the crypt in hand it is an ordinary purse, fought last.
        foes = [f for f in foes if role(f[0], f[2]) not in ('bomb', 'rare', 'timebomb')] + \
               [f for f in foes if role(f[0], f[2]) == 'bomb']
        if any('EnemyJigenbakudan' in f[2] for f in self.foes(code)):
            # The time bomb counts every exchange: the stage asks for one foe, and a block falls
            # in a known number of taps, where a held foe might take one exchange too many.
            self.comment('the time bomb counts every exchange: only the block that clears the stage is broken')
            blocks = [f for f in foes if role(f[0], f[2]) == 'block']
            weakest = sorted((f for f in foes if role(f[0], f[2]) == 'foe'), key=lambda f: num(self.enemies[f[1]]['hp']))
            foes = (blocks + weakest)[:self.clear_count(code)]
        for name, ec, classes, _ in foes:
            r = role(name, classes)
            e = self.numbers(name, ec, r)
            held = r != 'block'
            # What the fight is expected to take decides how long the finger stays; the
            # frames held after the foe has gone are not play, and the driver leaves them out.
            self.out('print Player.hp', 'print Player.hp_max', 'print stats')
            if r == 'boss' and self.crystals_at_first_boss is None: self.crystals_at_first_boss = self.p.items[0]
            hold = hold_for(self.p, e, held)
            f = fight(self.p, e, ec, held)
            self.fights.append((self.code, name, ec, r, f))
            if not held:
                self.comment(f'{name} is tapped, not held')
                taps = min(BLOCK_TAPS, math.ceil(hold * 30))
                self.tap(name, taps)
                self.out('ticks 30')
            elif r == 'boss':
                # A boss fight is measured by the lowest health it leaves, not by the health
                # after the last blow's level-ups: the hold is cut into slices that each end
                # with the player's health.
                slices = math.ceil(hold / BOSS_SLICE)
                self.out(f'hold {S}{name}')
                for _ in range(slices): self.out(f'seconds {BOSS_SLICE}', 'print Player.hp')
                self.out('release', f'expect missing {S}{name}')
                self.rested += slices * BOSS_SLICE - f['seconds']
            else:
                self.out(f'hold {S}{name}', f'seconds {hold:.1f}', 'release')
                self.rested += float(f'{hold:.1f}') - f['seconds']
                if r in ('fire', 'bomb'): self.out(f'expect missing {S}{name}')
            self.out('print stats', 'print Player.hp', 'print Player.hp_max')

    def behaviour(self, node, cls):
        return next((b for b in node['behaviours'] if b['class'] == cls), None)

    def shown(self, b):
        """Whether an object's "flag_show" conditions let it be there on this visit."""
        return all(c.get('flag', 0) in self.flags for c in b.get('conditions', []) if c.get('kind') == 'flag_show')

    def stoppers(self, kids):
        """Talking objects that put out a fire of the stage: tapped first, before the fire hurts."""
        fires = {b.get('flag', 0) for n in kids for b in n['behaviours'] if b['class'] == 'StageFire'}
        return [n for n in kids if (b := self.behaviour(n, 'Parts')) and b.get('num_flag') in fires - {0}]

    def talks(self, code, kids, pieces):
        """Taps each talking object as often as its errand asks, in an order whose flags let each act:
        the ones that count towards the stair, the ones that set a flag, and the ones whose code piece
        the chest waits for (the piece of a later talk only, when the first answers with words)."""
        todo = [n for n in kids if n['name'].startswith('Chara') and (b := self.behaviour(n, 'Parts')) and self.shown(b)]
        for _ in range(len(todo) + 1):
            for n in list(todo):
                b = self.behaviour(n, 'Parts')
                first = b.get('num_talk_change', 9999999)
                later = b.get('num_flag2', 9999999) < 9999999 or b.get('treasure_str2', '') in pieces and b.get('treasure_str2')
                taps = first + 1 if later and first < 9999999 else 1
                useful = b.get('clear_cnt', 0) > 0 or later or b.get('treasure_str', '') in pieces and b.get('treasure_str') or \
                    b.get('num_flag', 9999999) < 9999999 and b['num_flag'] not in self.flags
                waiting = False
                for c in b.get('conditions', []):
                    if c.get('kind') not in ('flag_on', 'flag_message'): continue
                    if c.get('flag', 0) and c['flag'] not in self.flags:
                        waiting = waiting or c.get('flag_on', 0) > 0
                        continue
                    if c.get('flag_on', 0) > 0 and c['flag_on'] not in self.flags: useful, waiting = True, False
                    break
                if waiting and not useful: continue
                todo.remove(n)
                if not useful: continue
                self.tap(n['name'], taps)
                for c in b.get('conditions', []):
                    if c.get('kind') in ('flag_on', 'flag_message') and (not c.get('flag') or c['flag'] in self.flags):
                        if c.get('flag_on', 0) > 0: self.flags.add(c['flag_on'])
                        break
                for f in (b.get('num_flag', 9999999), b.get('num_flag2', 9999999) if taps > first else 9999999):
                    if f < 9999999: self.flags.add(f)

    def clear(self, code, skip_vase=False):
        """Fights what the stage holds, solves its objects and takes its chest."""
        self.comment('---- ' + code)
        kids = self.children(code)
        beh = {n['name']: n['behaviours'] for n in kids}
        root = self.c.node('Prefabs/Stage/' + code)
        code_str = next((b.get('treasure_str', 'AAAAA') for b in root['behaviours'] if b['class'] == 'StageA'), 'AAAAA')
        pieces = code_str.lstrip('A')  # what the talks and switches add after the foes' pieces, in order
        for n in self.stoppers(kids):
            self.comment(f'{n["name"]} puts out the fire before it hurts')
            self.tap(n['name'])
            self.flags.add(self.behaviour(n, 'Parts')['num_flag'])
        self.fight(code)
        for n in kids:
            v = self.behaviour(n, 'Vase')
            if not v: continue
            if not self.shown(v):
                self.comment(f'{n["name"]} is not there yet')
            elif skip_vase:
                self.comment('the vase is left whole: its amulet stays hidden')
            else:
                self.out(f'tap {S}{n["name"]}', 'frames 2')
                if v.get('flag', 0) > 0: self.flags.add(v['flag'])
        self.talks(code, kids, pieces)
        switches = [n for n in kids if n['name'].startswith(('Switch', 'Daiza', 'Lever'))]
        # Switches that add a piece go in the order the chest's code asks for.
        switches.sort(key=lambda n: pieces.find(next((b.get('treasure_str', '') for b in n['behaviours']), '')) if
                      next((b.get('treasure_str', '') for b in n['behaviours']), '') else -1)
        for n in switches:
            self.tap(n['name'])
            d = self.behaviour(n, 'PartsDaiza')
            if d and d.get('flag', 0) > 0 and self.p.items[17 + d.get('kind', 1)] >= 1: self.flags.add(d['flag'])
        for n in kids:
            it = self.behaviour(n, 'Item')
            if not it or it.get('flag', 0) not in self.flags: continue
            if it['item_id'] in self.held:
                self.comment(f'item {it["item_id"]}, held already, is not there to take')
            else:
                self.out('frames 2')
                self.take(n['name'], it['item_id'])
        self.out('expect MainMgr.clear_cnt <= 0')
        treasure = next((b for b in beh.get('Treasure', []) if b['class'] == 'Treasure'), None)
        if treasure:
            self.out('frames 1', f'tap {S}Treasure', f'expect MainMgr.num_item[{treasure["item_id"]}] >= 1')
            self.p.take(treasure['item_id'])
        self.shop()
        self.trail.append((code, self.p.level, self.p.str, self.p.df, self.p.hp_max))

    def stair_of(self, code):
        for n in self.children(code):
            if n['name'] == 'StairUp':
                for b in n['behaviours']:
                    if b['class'] == 'StairUp': return b['nextStage']
        return None

    def area(self, first, skip_vases=(), end=None):
        """Climbs an area from its first stage to the one its last stair leads out to (or to end)."""
        code = first
        while code.split('/')[0] == first.split('/')[0] and code != end:
            self.clear(code, code in skip_vases)
            nxt = self.stair_of(code)
            self.move('StairUp', nxt)
            code = nxt
        return code


def prefix(w, skip_vases=()):
    """From an empty store to the rainbow in hand, the three islands' towers climbed."""
    w.out('scene Main', 'frames 2')
    code = 'House/House01'
    while code != 'Tower/Top':
        w.clear(code)
        code = w.stair_of(code)
        w.move('StairUp', code)
    w.comment('---- Tower/Top: the hatch down to the crypt')
    w.move('Hatch', 'Crypt/Crypt01')
    crypt(w)
    w.comment('---- back up the cleared tower to its sixth floor and down the hatch to the old keep')
    code = 'House/House01'
    while code != 'Tower/Tower06':
        code = w.stair_of(code)
        w.move('StairUp', code)
    w.move('Hatch', 'Keep/Keep01')
    w.area('Keep/Keep01')
    w.expect_stage('House/House01')
    w.move('DoorMap', 'Map/Map01')
    for b, first in (('BuildLighthouse', 'Lighthouse/Lighthouse01'), ('BuildGrove', 'Grove/Grove01'),
                     ('BuildCastle', 'Castle/Castle01')):
        w.enter(b, first)
        w.area(first, skip_vases)
        w.expect_stage('Map/Map01')
    island_errands(w)


def crypt(w):
    """The crypt's three floors: the hammer, the crystals, the jail and the rod that leads home."""
    w.comment('---- Crypt/Crypt01: the switch wakes the chest with the hammer; the hammer breaks the vase')
    w.fight('Crypt/Crypt01')
    w.out(f'tap {S}Switch', 'frames 1', f'tap {S}Treasure', 'expect MainMgr.num_item[44] == 1')
    w.p.take(44)
    w.out(f'tap {S}Vase', 'frames 2')
    w.take('Item', 19)
    w.move('StairUp', 'Crypt/Crypt02')
    w.comment('---- Crypt/Crypt02: the triangle opens the jail, the hammer the pillar, the round crystal its hollow')
    w.tap('DaizaTriangle')
    w.out('expect MainMgr.flag[4] == 1')
    w.tap('Chara01')
    w.out('expect MainMgr.flag[62] == 1')
    w.talk('Pillar', 50)
    w.take('Item', 18)
    w.tap('DaizaRound')
    w.fight('Crypt/Crypt02')
    w.out('expect MainMgr.clear_cnt <= 0', 'frames 1', f'tap {S}Treasure', 'expect MainMgr.num_item[20] == 1')
    w.p.take(20)
    w.shop()
    w.move('StairUp', 'Crypt/Crypt03')
    w.comment('---- Crypt/Crypt03: the prisoner\'s chest holds the rod; the square wakes the circle home')
    w.fight('Crypt/Crypt03')
    w.out('frames 2', f'tap {S}Treasure', 'expect MainMgr.num_item[48] == 1')
    w.p.take(48)
    w.talk('DaizaSquare', 63)
    w.move('MagicSquare', 'House/House01')


def fetch(w, build, code, path, item):
    """Into one of the island's places for the item that lies there, and straight out again."""
    w.enter(build, code)
    w.out('frames 2')
    w.take(path, item)
    w.move('Door', 'Map/Map01')


def mimi_gives(w, flag, path, item):
    """A visit to Mimi: one talk, the thing it brings into view taken, and out."""
    w.enter('BuildMimi', 'Map/MimiHouse')
    w.talk('CharaMimi', flag)
    w.take(path, item)
    w.move('Door', 'Map/Map01')


def island_errands(w):
    w.comment('---- Mimi tells of the tower and leaves her pickaxe out')
    mimi_gives(w, 6, 'ItemPickaxe', 8)
    w.comment('---- the drunk drinks the beer that Mimi\'s visit brought to the tavern; the barkeeper tells what he said and gives his ticket')
    w.enter('BuildTavern', 'Map/Tavern')
    w.take('ItemBeer', 49)
    w.tap('CharaDrunk')
    w.out('expect MainMgr.flag[13] == 1')
    w.talk('CharaBarkeeper', 14)
    w.take('ItemTicket', 9)
    w.move('Door', 'Map/Map01')
    w.comment('---- the hazard places: in and out before the burning hurts, a light from each')
    for build, code, light in (('BuildLake', 'Map/Lake', 55), ('BuildCliff', 'Map/Cliff', 56), ('BuildIce', 'Map/Ice', 57),
                               ('BuildPeak', 'Map/Peak', 58), ('BuildMarsh', 'Map/Marsh', 59)):
        fetch(w, build, code, 'ItemLight', light)
    w.comment('---- Mimi hears of each hazard and gives her gear, one piece a talk')
    w.enter('BuildMimi', 'Map/MimiHouse')
    for item, flag in ((41, 35), (42, 36), (43, 37), (45, 38)):
        w.talk('CharaMimi', flag)
        w.take(f'ItemGear{item}', item)
    w.tap('CharaMimi')
    w.out('expect MainMgr.flag[27] == 1')
    w.move('Door', 'Map/Map01')
    w.comment('---- the rubber boots lie in the lake, as she said; the water suit keeps it from hurting now')
    fetch(w, 'BuildLake', 'Map/Lake', 'ItemBoots', 47)
    w.comment('---- the ticket opens the airport; the wine found there makes the drunk talk of the girl with the space suit, and the barkeeper passes it on')
    fetch(w, 'BuildAirplain', 'Map/Airport', 'ItemWine', 50)
    w.enter('BuildTavern', 'Map/Tavern')
    w.tap('CharaDrunk')
    w.out('expect MainMgr.flag[23] == 1')
    w.talk('CharaBarkeeper', 40)
    w.move('Door', 'Map/Map01')
    mimi_gives(w, 39, 'ItemGear46', 46)
    w.comment('---- the rocket, in the space suit, to the sixth light')
    w.enter('BuildAirplain', 'Map/Airport')
    w.move('DoorRocket', 'Map/Space')
    w.out('frames 2')
    w.take('ItemLight', 60)
    w.move('Door', 'Map/Map01')
    w.comment('---- the pickaxe breaks the rock; the well puts out the cave\'s fire; Mimi\'s other self makes the rainbow')
    w.tap('BuildRock')
    w.out('expect MainMgr.flag[21] == 1')
    w.enter('BuildRock', 'Map/Cave')
    w.talk('CharaWell', 30)
    w.take('ItemLight', 61)
    w.talk('CharaMimi2', 51)
    w.take('ItemRainbow', 62)
    w.move('Door', 'Map/Map01')


def second_island(w, skip_vases=()):
    w.comment('---- the plane to the southern island')
    w.enter('BuildAirplain', 'Map/Airport')
    w.move('DoorPlane', 'Map/Map02')
    for a in ('Desert', 'Sea', 'Spike', 'Ice', 'Abyss', 'Space', 'Spark', 'Volcano'):
        w.enter('Build' + a, f'{a}/{a}01')
        w.area(f'{a}/{a}01', skip_vases)
        w.expect_stage('Map/Map02')
    w.comment('---- the southern island\'s own places: a sign to read, foes to spar with')
    for b in ('Inn', 'Market', 'Lookout', 'Shrine', 'Ruins', 'Garden', 'Pier'):
        w.enter('Build' + b, 'Map/' + b)
        w.tap('CharaSign')
        w.fight('Map/' + b)
        w.move('Door', 'Map/Map02')
    w.comment('---- back by air to the island and its rainbow')
    w.move('DoorAirport', 'Map/Airport')
    w.move('Door', 'Map/Map01')


def sky_to_cat(w, skip_vases=()):
    w.enter('BuildRainbow', 'Map/Rainbow')
    w.move('Ladder', 'Sky/Sky01')
    w.area('Sky/Sky01', skip_vases, end='Sky/Sky08')
    w.expect_stage('Sky/Sky08')
    w.out('frames 2', 'print Player.level', 'print Player.str')


AMULETS = range(63, 81)


def true_ending(content, skip_vases, ending, tuner=None):
    w = Walk(content, tuner)
    prefix(w, skip_vases)
    second_island(w, skip_vases)
    sky_to_cat(w, skip_vases)
    w.comment('every item of the world in hand (the cat silhouette comes only from a fall in the sky), every rank risen')
    w.out(*[f'expect MainMgr.num_item[{i}] >= 1' for i in range(0, 63) if i != 51])
    if ending == 'Endingtrue2':
        w.out(*[f'expect MainMgr.num_item[{i}] == 1' for i in AMULETS])
    else:
        w.out('expect MainMgr.num_item[63] == 0', *[f'expect MainMgr.num_item[{i}] == 1' for i in AMULETS if i != 63])
    w.out('expect MainMgr.flag[32] == 14')
    w.comment('---- the cat')
    w.tap('Cat')
    w.out('expect MainMgr.isActive == 0', 'seconds 8', f'expect scene == {ending}',
          'seconds 84')
    if ending == 'Endingtrue2':
        # The first finish records the clear reward and says so in a dialog.
        w.out('expect store:flag_52 == 1', 'dialog close', 'frames 3')
    w.out('expect scene == Title', 'print stats')
    return w


def bad_ending(content):
    w = Walk(content)
    prefix(w)
    w.comment('---- straight up the rainbow, far too weak for the sky: the first cloud puff is a death')
    w.enter('BuildRainbow', 'Map/Rainbow')
    w.move('Ladder', 'Sky/Sky01')
    # The fall comes within seconds; home and saved, then the slow fade to black and the ending
    # with the figure of the rank risen so far (the corn boss's, 3),
    # which lasts 42 seconds: 15 seconds of holding end inside it.
    w.out(f'hold {S}Enemy001', 'seconds 15', 'release', 'expect scene == Endingbad',
          'expect store:stage_code == House/House01', 'expect store:num_item_51 == 1',
          'expect EndingbadMgr.template_code == FallEnemy003',
          'seconds 43', 'expect scene == Title', 'print stats')
    return w


HEAD = {
    'walk_bad.tt': '# From an empty store to the bad ending: the towers of the island, its errands and the rainbow,\n'
                   '# then a climb into the sky far too weak for it. Made by tools/walk_gen.py; do not edit.\n',
    'walk_true.tt': '# From an empty store to the first true ending: the whole world, the cat reached holding\n'
                    '# seventeen amulets (the lighthouse\'s vase left whole). Made by tools/walk_gen.py; do not edit.\n',
    'walk_true2.tt': '# From an empty store to the second true ending: the whole world, every vase broken, the cat\n'
                     '# reached holding each of the eighteen amulets once. Made by tools/walk_gen.py; do not edit.\n',
}

if __name__ == '__main__':
    if len(sys.argv) != 3: sys.exit(__doc__)
    content = Content(sys.argv[1])
    walks = {'walk_bad.tt': bad_ending(content),
             'walk_true.tt': true_ending(content, {'Lighthouse/Lighthouse04'}, 'Endingtrue'),
             'walk_true2.tt': true_ending(content, set(), 'Endingtrue2')}
    for name, w in walks.items():
        with open(os.path.join(sys.argv[2], name), 'w') as f:
            f.write(HEAD[name] + '\n'.join(w.lines) + '\n')
