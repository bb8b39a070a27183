#!/usr/bin/env python3
"""The player of a walkthrough, worked out with the game's own rules: levels, gold under the
wallet's cap, the shop, the energy crystals and gold pods of the idle clock, and the expected
course of every fight (how many exchanges a foe takes, what it costs in health). The walks
(walk_gen.py) use it to know how long to hold a foe and what the shop can sell; the tuner
(world_tune.py) to set each area's foes from the player who meets them."""

import math

MAX = 10 ** 18 - 1
FPS = 60
BLINK = 27 * 0.02     # a fallen foe blinks this long before it is gone
TICK = 0.02


def num(v):
    return int(str(v).replace('A', ''))


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def hold_interval(gloves):
    """Seconds between two exchanges of a held foe: the countdown is lowered by one frame's time
    each frame and strikes once it is at or below zero, so it lasts whole frames."""
    t = 0.5 - 0.04 * gloves
    frames = 0
    left = t
    while True:
        frames += 1
        left -= 1.0 / FPS
        if left <= 1e-7: break
        if frames > 60: break
    return max(1, frames) / FPS


def blow(att_str, tgt_def, tgt_hp_max):
    d = att_str - tgt_def + int(att_str * 0.1) - int(tgt_def * 0.1)
    if d <= 0: d = 0 if d < -tgt_hp_max else 1
    return d


class Player:
    def __init__(self):
        self.level, self.exp, self.gold = 1, 10, 0
        self.hp = self.hp_max = 10
        self.str = self.df = self.speed = self.luck = 5
        self.up = {'hp': 10, 'str': 1, 'def': 1, 'speed': 1, 'luck': 1}
        self.price = {k: 100 for k in self.up}
        self.items = [0] * 81
        self.flags = [0] * 100
        self.time = 0.0          # game time
        self.idle = 0.0          # game time not yet paid by the idle clock
        self.gold_won = 0        # gold the foes paid, before the cap
        self.gold_lost = 0       # of which the full wallet kept nothing
        self.first_buy = None    # game time of the first purchase
        self.shop_stalls = []    # shop visits at which no price fits in the wallet

    # -- money and growth, as the game's EnemyBuster and AddGold do them
    def cap(self):
        n = self.items[7]
        return 0 if n <= 0 else min(10 ** n, MAX)

    def add_gold(self, v):
        c = self.cap()
        total = self.gold + v
        self.gold = min(total, c)
        return total - self.gold

    def mag(self, n):
        return 1 if n <= 0 else (2 << ((n - 1) % 32))

    def defeat(self, e, code):
        """Rewards of one foe; e holds its numbers. Returns the levels gained."""
        self.exp -= e['exp'] * self.mag(self.items[4])
        g = e['gold'] * self.mag(self.items[3])
        self.gold_won += g
        self.gold_lost += self.add_gold(g)
        if self.exp > 0: return 0
        L = self.level
        need = L * 10
        if e['def'] >= 1:
            need = max(L, need - e['def'])
            for codes, div in (((121, 122, 123, 124, 125, 126), 100), ((127, 128), 1000), ((129, 130), 10000),
                               ((131,), 100000), ((132,), 500000), ((133,), 1000000), ((134,), 5000000),
                               ((135,), 30000000)):
                if code in codes: need //= div
        n = 1 if self.exp == 0 or need == 0 else 1 - trunc_div(self.exp, need)
        self.level += n
        self.hp += self.up['hp'] * n; self.hp_max += self.up['hp'] * n
        self.str += self.up['str'] * n; self.df += self.up['def'] * n
        self.speed += self.up['speed'] * n; self.luck += self.up['luck'] * n
        self.exp = self.exp + n * need
        b = self.items[1]
        if b >= 1: self.hp = min(self.hp_max, self.hp + int(b / 100 * self.hp_max))
        return n

    def pass_time(self, s):
        """Game time passes; the idle clock pays a step a second (crystals heal, pods earn)."""
        self.time += s
        self.idle += s
        while self.idle >= 1.0000001:
            self.idle -= 1.0000001
            if self.items[0] >= 1: self.hp = min(self.hp + self.regen(), self.hp_max)
            if self.items[6] >= 1: self.add_gold(self.items[6])

    def regen(self):
        """Health the energy crystals give back per idle step (about a second)."""
        n = self.items[0]
        if n <= 0: return 0
        base = 1 if n == 1 else 2 ** (n - 1)
        return max(1, min(base, int(self.hp_max / 100)))

    def take(self, item, chest=True):
        if 0 <= item < 81:
            self.items[item] = self.items[item] + 1 if chest else 1

    def shop_plan(self):
        """Purchases, cheapest first, while the gold lasts: the list of kinds bought in order."""
        bought = []
        if self.gold >= self.cap() > 0 and min(self.price.values()) > self.cap():
            self.shop_stalls.append((self.time, min(self.price.values()), self.cap()))
        while True:
            k = min(self.price, key=lambda k: (self.price[k], ORDER.index(k)))
            if self.gold < self.price[k]: break
            self.gold -= self.price[k]
            self.up[k] += 10 if k == 'hp' else 1
            self.price[k] *= 2
            bought.append(k)
            if self.first_buy is None: self.first_buy = self.time
        return bought


ORDER = ['str', 'def', 'hp', 'speed', 'luck']


def foe_numbers(rec):
    return {k: num(rec[k]) for k in ('hp', 'str', 'def', 'speed', 'luck', 'gold', 'exp')}


def flame_with_pendant(p):
    """A flame whose pendant is held: ten blows of 1, and it never strikes."""
    return {'hp': 10, 'str': 1, 'def': p.str, 'speed': 0, 'gold': 1, 'exp': 1, 'luck': 5 * p.luck}


def exchange(p, e, clovers):
    """Chances and blows of one exchange: (player strikes, expected damage dealt, enemy strikes,
    damage taken)."""
    ps, es = p.speed, e['speed']
    tot = ps + es
    p_enemy = max(0, es - 1) / tot if tot > 0 else 0.0
    p_enemy = min(1.0, p_enemy)
    d = blow(p.str, e['def'], e['hp'])
    L = max(1, p.luck)
    el = max(1, e['luck'])
    p_crit = max(0, L - el + 1) / L if el > 1 else 1.0
    p_crit = min(1.0, p_crit)
    dc = 2 * d + (d // 10) * clovers
    if dc <= 0: dc = 0 if dc < -e['hp'] else 1
    dealt = (1 - p_enemy) * (p_crit * dc + (1 - p_crit) * d)
    taken = blow(e['str'], p.df, p.hp_max)
    return 1 - p_enemy, dealt, p_enemy, taken


def hold_for(p, e, held=True):
    """Seconds to keep the finger on a foe so that it has fallen in all but a sliver of fights:
    the blows it takes to fall (plain ones, crits only shorten it) come at the player's rate
    of striking, whose count of exchanges spreads wide."""
    pp, _, _, _ = exchange(p, e, p.items[5])
    d = blow(p.str, e['def'], e['hp'])
    if d <= 0 or pp <= 0: return None
    hits = math.ceil(e['hp'] / d)
    mean = hits / pp
    spread = math.sqrt(hits * (1 - pp)) / pp
    n = mean + 5 * spread + 2
    step = hold_interval(p.items[2]) if held else 2 / FPS
    return (n - 1) * step + BLINK + 0.5


def expect_fight(p, e, held=True):
    """Expected exchanges, seconds (the last blink included, as a held finger sees it), health
    lost for a foe fought from full health, and how far below full it is at its lowest (the
    crystals heal while the fight goes on)."""
    _, dealt, p_enemy, taken = exchange(p, e, p.items[5])
    if dealt <= 0: return None
    n = max(1.0, e['hp'] / dealt)
    if held:
        secs = (n - 1) * hold_interval(p.items[2]) + BLINK
    else:
        secs = n * 2 / FPS + BLINK
    loss = n * p_enemy * taken
    return {'exchanges': n, 'seconds': secs, 'loss': loss, 'low': max(0.0, loss - p.regen() * (secs - BLINK))}


def fight(p, e, code, held=True):
    """The expected fight, then the rewards; the player's health moves by it (the time is the
    script's, which holds the foe a little longer than it is expected to last)."""
    f = expect_fight(p, e, held)
    if f is None: return None
    before = p.hp
    p.hp = p.hp - f['loss']
    f['hp_before'], f['hp_max'], f['bottles'] = before, p.hp_max, p.items[1]
    f['levels'] = p.defeat(e, code)
    p.hp = min(p.hp, p.hp_max)
    return f
