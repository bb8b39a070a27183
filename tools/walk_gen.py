#!/usr/bin/env python3
"""walk_gen.py CONTENT_DIR OUT_DIR: writes the walkthroughs from an empty store to the three
endings (walk_bad.tt, walk_true.tt, walk_true2.tt) from the stage templates.

Every stage of the way is played the same plain way: each enemy held until it falls (blocks
tapped), vases broken and what they hide taken, switches and pedestals tapped, the chest
emptied, a minute of rest and all gold spent in the shop, then the stair. The island's errands
(Mimi, the drunk, the hazard places and their lights, the rock) are written out below in the
order a player meets them. Nothing is set: the scripts use taps, holds, keys, waiting, the
clock and the shop only, so they fail whenever the content stops being finishable."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from world_map import Content, walk, load, num

S = 'Stage/StageA/'
HOLD = 10          # seconds an ordinary enemy is held
HOLD_BOSS = 20     # and a boss or a flame
BLOCK_TAPS = 12    # taps that break a block
# Stages fought again through the refresh button before going on: the tower's golem above
# the sixth floor wants a few levels and a visit to the shop first.
GRIND = {'Tower/Tower06': 5}


class Walk:
    def __init__(self, content):
        self.c = content
        self.enemies = load(os.path.join(content.root, 'PEnemy.json'))
        self.lines = []
        self.code = None
        self.held = set()  # lying items taken so far: one held before is gone from its place

    def out(self, *ls): self.lines.extend(ls)

    def comment(self, text): self.out('# ' + text)

    def expect_stage(self, code):
        self.code = code
        self.out(f'expect MainMgr.stage_code == {code}')

    def move(self, path, code, wait=80):
        """A stair, door, ladder or path: one tap and the fade."""
        self.out(f'tap {S}{path}', f'ticks {wait}')
        self.expect_stage(code)

    def enter(self, build, code):
        """A building: the first tap selects it, the second goes in."""
        self.out(f'tap {S}{build}', f'tap {S}{build}', 'ticks 80')
        self.expect_stage(code)

    def tap(self, path, times=1):
        for _ in range(times): self.out(f'tap {S}{path}')

    def take(self, path, item):
        """A lying item or a flag chest, taken: it is held once."""
        self.tap(path)
        self.out(f'expect MainMgr.num_item[{item}] == 1')
        self.held.add(item)

    def talk(self, who, flag, times=1, value=1):
        """Talks (or taps an object) until the story flag it sets holds; what it shows comes next frame."""
        self.tap(who, times)
        self.out(f'expect MainMgr.flag[{flag}] == {value}', 'frames 2')

    def rest_and_shop(self):
        self.out('clock +60', 'frames 2', 'tap MenuBar/MenuBtnShop', 'frames 2',
                 'tap MShop/BuyAllStr', 'tap MShop/BuyAllDef', 'tap MShop/BuyAllHp',
                 'tap MShop/BuyAllSpeed', 'tap MShop/BuyAllLuck', 'tap MenuBar/MenuBtnMain', 'frames 2')

    def children(self, code):
        return list(walk(self.c.node('Prefabs/Stage/' + code)))[1:]

    def foes(self, code):
        """The stage's enemies in scene order as (name, enemy_code, classes)."""
        found = []
        for n in self.children(code):
            classes = [b['class'] for b in n['behaviours']]
            if not n['name'].startswith('Enemy') or not any(c.startswith('Enemy') for c in classes): continue
            ec = next((b.get('enemy_code', 1) for b in n['behaviours'] if 'enemy_code' in b), 1)
            found.append((n['name'], ec, classes))
        return found

    def clear_count(self, code):
        root = self.c.node('Prefabs/Stage/' + code)
        return next(num(b['clear_cnt']) for b in root['behaviours'] if b['class'] == 'StageA')

    def fight(self, code):
        foes = self.foes(code)
        # A rare enemy is a reward, never the way on. A bomb counts for nothing; with the round
        # crystal from the crypt in hand it is an ordinary purse, fought last.
        foes = [f for f in foes if not f[0].startswith(('EnemyBomb', 'EnemyRare'))] + \
               [f for f in foes if f[0].startswith('EnemyBomb')]
        if any('EnemyJigenbakudan' in f[2] for f in foes):
            # The time bomb counts every exchange: the weakest foes the stage asks for, no more.
            fighters = sorted((f for f in foes if f[0].startswith('Enemy0')), key=lambda f: num(self.enemies[f[1]]['hp']))
            self.comment('the time bomb counts every exchange: the weakest foes clear the stage, the rest are left alone')
            foes = fighters[:self.clear_count(code)]
        for name, _, classes in foes:
            if name.startswith('EnemyBlock'):
                self.comment(f'{name} is tapped, not held')
                self.tap(name, BLOCK_TAPS)
                self.out('ticks 30')
            elif name.startswith(('EnemyBoss', 'EnemyFlame', 'EnemyBomb')):
                self.out(f'hold {S}{name}', f'seconds {HOLD_BOSS}', 'release', 'ticks 30', f'expect missing {S}{name}')
            else:
                self.out(f'hold {S}{name}', f'seconds {HOLD}', 'release', 'ticks 30')

    def clear(self, code, skip_vase=False):
        """Fights what the stage holds, solves its objects and takes its chest."""
        self.comment('---- ' + code)
        for _ in range(GRIND.get(code, 0)):
            self.fight(code)
            self.out('tap MenuBar/MenuBtnRefresh')
        self.fight(code)
        kids = self.children(code)
        beh = {n['name']: n['behaviours'] for n in kids}
        if 'Vase' in beh and not skip_vase:
            item = next((b['item_id'] for b in beh.get('Item', []) if b['class'] == 'Item'), None)
            self.out(f'tap {S}Vase', 'frames 2')
            if item in self.held:
                self.comment(f'item {item}, held already, is not there to take')
            elif item is not None:
                self.take('Item', item)
        elif 'Vase' in beh:
            self.comment('the vase is left whole: its amulet stays hidden')
        for name in ('Switch', 'Daiza'):
            if name in beh: self.tap(name)
        self.out('expect MainMgr.clear_cnt <= 0')
        treasure = next((b for b in beh.get('Treasure', []) if b['class'] == 'Treasure'), None)
        if treasure:
            self.out('ticks 10', f'tap {S}Treasure', f'expect MainMgr.num_item[{treasure["item_id"]}] >= 1')
        self.rest_and_shop()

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
    w.out(f'tap {S}Switch', 'ticks 10', f'tap {S}Treasure', 'expect MainMgr.num_item[44] == 1')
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
    w.out('expect MainMgr.clear_cnt <= 0', 'ticks 10', f'tap {S}Treasure', 'expect MainMgr.num_item[20] == 1')
    w.rest_and_shop()
    w.move('StairUp', 'Crypt/Crypt03')
    w.comment('---- Crypt/Crypt03: the prisoner\'s chest holds the rod; the square wakes the circle home')
    w.fight('Crypt/Crypt03')
    w.out('frames 2', f'tap {S}Treasure', 'expect MainMgr.num_item[48] == 1')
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
    w.comment('---- the drunk drinks the beer that Mimi\'s visit brought to the tavern and tells of the ticket')
    w.enter('BuildTavern', 'Map/Tavern')
    w.take('ItemBeer', 49)
    w.tap('CharaDrunk', 14)
    w.out('expect MainMgr.flag[14] == 1', 'expect MainMgr.flag[13] == 14', 'frames 2')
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
    w.comment('---- the ticket opens the airport; the wine found there makes the drunk remember the girl with the space suit')
    fetch(w, 'BuildAirplain', 'Map/Airport', 'ItemWine', 50)
    w.enter('BuildTavern', 'Map/Tavern')
    w.tap('CharaDrunk', 29)
    w.out('expect MainMgr.flag[40] == 1', 'expect MainMgr.flag[23] == 29')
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


def true_ending(skip_vases, ending):
    w = Walk(CONTENT)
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


def bad_ending():
    w = Walk(CONTENT)
    prefix(w)
    w.comment('---- straight up the rainbow, far too weak for the sky: the first cloud puff is a death')
    w.enter('BuildRainbow', 'Map/Rainbow')
    w.move('Ladder', 'Sky/Sky01')
    # The fall comes within seconds; home and saved, then the slow fade to black and the ending
    # with the figure of the rank risen so far (the corn boss's, 3),
    # which lasts 42 seconds: 15 seconds of holding end inside it.
    w.out('expect Player.level < 60', f'hold {S}Enemy001', 'seconds 15', 'release', 'expect scene == Endingbad',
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
    CONTENT = Content(sys.argv[1])
    walks = {'walk_bad.tt': bad_ending(),
             'walk_true.tt': true_ending({'Lighthouse/Lighthouse04'}, 'Endingtrue'),
             'walk_true2.tt': true_ending(set(), 'Endingtrue2')}
    for name, w in walks.items():
        with open(os.path.join(sys.argv[2], name), 'w') as f:
            f.write(HEAD[name] + '\n'.join(w.lines) + '\n')
