#!/usr/bin/env python3
"""messages_check.py CONTENT_DIR: a stage's message names only the foes that stand in it.

Each area's four kinds are named in its stage messages ("Crabs guard the door"); when a floor's
foes change and its message is left behind, the player is told of creatures that are not
there. For every area stage this reads the English message and fails on a kind it names that
none of the stage's foes is. Bosses, flames and bombs are named in capitals and not checked."""
import os, re, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools'))
from world_map import Content, walk

# Per area, each kind's enemy code and the words a message uses for it.
KINDS = {
    'Lighthouse': {11: r'\bcrabs?\b', 12: r'\bgulls?\b', 13: r'\bbarnacles?\b', 14: r'\blamps\b'},
    'Grove': {16: r'\bleaflings?\b', 17: r'\bbeetles?\b', 18: r'\bowls?\b', 19: r'\btreants?\b'},
    'Castle': {22: r'\brats?\b', 23: r'\barmou?rs?\b', 24: r'\bcaptain\b'},
    'Desert': {26: r'\bscorpions?\b', 27: r'\bworms?\b', 28: r'\bmumm(y|ies)\b', 29: r'\bsphinx(es)?\b'},
    'Sea': {31: r'\bfish\b', 32: r'\bjell(y|ies)\b', 33: r'\beels?\b', 34: r'\boctopus(es)?\b'},
    'Spike': {36: r'\bneedle rats?\b', 37: r'\bthorn bats?\b', 38: r'\bknights?\b', 39: r'\bmoles?\b'},
    'Ice': {41: r'\bsnow ?balls?\b', 42: r'\bice bats?\b', 43: r'\byetis?\b', 44: r'\bguards?\b'},
    'Abyss': {46: r'\bshadows?\b', 47: r'\blantern fish\b', 48: r'\beyes?\b', 49: r'\babyss lord\b'},
    'Space': {51: r'\bdrones?\b', 52: r'\bstar slimes?\b', 53: r'\bmeteors?\b', 54: r'\bstation ai\b'},
    'Spark': {56: r'\bspark(y|ies)\b', 57: r'\bcoils?\b', 58: r'\bvolt birds?\b', 59: r'\bdynamo\b'},
    'Volcano': {61: r'\bmagma slimes?\b', 62: r'\bfire bats?\b', 63: r'\bsalamanders?\b', 64: r'\blava golems?\b'},
    'Sky': {66: r'\bcloud puffs?\b', 67: r'\bstorm hawks?\b', 68: r'\bangel statues?\b', 69: r'\bcrow king\b'},
}


def problems(content_dir):
    c = Content(content_dir)
    found = []
    stages = os.path.join(content_dir, 'Prefabs', 'Stage')
    for area, kinds in KINDS.items():
        folder = os.path.join(stages, area)
        for f in sorted(os.listdir(folder)):
            code = f'{area}/{f[:-5]}'
            root = c.node('Prefabs/Stage/' + code)
            stage = next(b for b in root['behaviours'] if b['class'] == 'StageA')
            # Lower case, with the capitalised names of bosses, flames and items taken out.
            text = re.sub(r"\b[A-Z][A-Z' ]{2,}[A-Z]\b", '', stage.get('stageMessage', '')).lower()
            there = {b.get('enemy_code') for n in list(walk(root))[1:] if n['name'].startswith('Enemy')
                     for b in n['behaviours'] if 'enemy_code' in b}
            for kind, words in kinds.items():
                m = re.search(words, text)
                if m and kind not in there:
                    found.append(f'{code}: the message names "{m.group(0)}" (kind {kind}), which does not stand there')
    return found


if __name__ == '__main__':
    if len(sys.argv) != 2: sys.exit(__doc__)
    bad = problems(sys.argv[1])
    for line in bad: print(line)
    sys.exit(1 if bad else 0)
