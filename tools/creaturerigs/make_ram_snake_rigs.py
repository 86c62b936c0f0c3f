#!/usr/bin/env python3
"""Writes the placeholder rigs of the ram and the snake boss: their facing
descriptions (content/anims/game/characters/<boss>/), the pieces of their
atlases (content/recipes/art.txt), their sounds (content/recipes/sounds.txt and the
"game-ram" and "game-snake" groups of content/pak/sounds/library.xml) and
the names the game opens (content/manifest.txt). Re-running replaces the generated blocks.

The ram's canvas is 200 wide, so one rig unit is 100 pixels. Its body,
horns and hooves come in three sets (suffixes _1, _2, _3) that the armour
records swap in by their graphic modifier; "hit_area" is the butting box in
front of the head. The body (130 x 140 about the feet) covers most of the
ram's collision circle (radius 90): the hero, kept outside that circle,
reaches it with his sweep from every side. The snake has a head, a torso and a tail rig, each with
its own body layer ("head_base", "torso_base", "tail_base"). Each segment's
collision circle (radius 130) keeps the hero at least 140 from its feet, so
its body (220 to 240 pixels across, about the feet) reaches out to where
his sweep lands on whichever side he strikes from; the segments, 117 apart,
overlap into one thick body."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_creature_rigs import ROOT, keys, replace_block  # noqa: E402

FACINGS = {"up": (0.0, 0.3), "down": (0.0, -0.3), "left": (-0.6, 0.0), "right": (0.6, 0.0)}
HEADER = "# %s facing %s, written by tools/creaturerigs/make_ram_snake_rigs.py."

RAM_MARKERS = [("idle", 10), ("move", 12), ("attack", 8), ("hit", 8), ("die", 16), ("angry", 14),
               ("attack_ground", 12), ("attack_begin", 10), ("attack_end", 12), ("attack_fail", 12)]
SNAKE_MARKERS = [("idle", 10), ("move", 12), ("die", 16), ("explode", 10)]


def ranges(markers):
    out, frame = [], 1
    for name, n in markers:
        out.append((name, frame, frame + n - 1))
        frame += n
    return out, frame - 1


def ram_rig(facing):
    fx, fy = FACINGS[facing]
    ms, total = ranges(RAM_MARKERS)

    def lunge(name, t):
        if name == "attack_ground":
            return 0.35 * (1 - abs(2 * t - 1))
        if name in ("attack", "attack_end"):
            return 0.2
        if name == "attack_fail":
            return -0.15 * t
        return 0.0

    def bob(name, t):
        if name == "move":
            return 0.04 if 0.3 < t < 0.7 else 0.0
        if name == "angry":
            return 0.12 * (1 - abs(2 * t - 1))
        if name == "attack_begin":
            return -0.08 * t
        if name == "die":
            return -0.3 * t
        if name == "hit":
            return -0.05
        return 0.0

    def at(dx, dy):
        return lambda n, t: (dx + fx * lunge(n, t), dy + fy * lunge(n, t) + bob(n, t))

    p = "game/characters/ram/"
    hooves = [("hooves_1.png", keys(ms, at(sx, -0.7))) for sx in (-0.3, -0.1, 0.1, 0.3)]
    body = [("body_1.png", keys(ms, at(0, 0.0)))]
    head = [("head.png", keys(ms, at(fx * 0.7, fy * 0.7 + 0.2))),
            ("horns_1.png", keys(ms, at(fx * 0.7, fy * 0.7 + 0.4)))]
    if facing != "up":
        head.append(("eye.png", keys(ms, at(fx * 0.8 - 0.08, fy * 0.8 + 0.25))))
        head.append(("eye.png", keys(ms, at(fx * 0.8 + 0.08, fy * 0.8 + 0.25))))
    strike = [("hit_area.png", keys(ms, at(fx * 1.0, fy * 1.0 + 0.2)))]
    order = (strike + head + hooves + body) if facing == "up" else (hooves + body + head + strike)
    out = [HEADER % ("ram", facing), "canvas 200 200", "fps 20", "frames %d" % total]
    out += ["marker %s %d %d" % m for m in ms]
    for image, lines in order:
        out += ["", "layer", "  image " + p + image] + lines + ["end"]
    return "\n".join(out) + "\n"


# part: (body image, body size, colour)
SNAKE_PARTS = {"snake": ("head_base", 240, 240, "3a8a3a"), "snaketorso": ("torso_base", 230, 230, "2f7a30"),
               "snaketail": ("tail_base", 220, 230, "286a28")}
# Height of a segment's body centre over its feet, in units of 100 pixels:
# the hero's sweep reaches further in front of him when he faces up than
# when he faces down, so the body sits a little below the feet.
SNAKE_BODY_Y = -0.05


def snake_rig(part, facing):
    fx, fy = FACINGS[facing]
    ms, total = ranges(SNAKE_MARKERS)

    def at(dx, dy):
        def f(n, t):
            s = 1.0
            if n == "explode":
                s = 1 + t
            y = dy - (0.2 * t if n == "die" else 0)
            return dx * s, y * s
        return f

    p = "game/characters/snake/"
    image = SNAKE_PARTS[part][0]
    layers = [(image + ".png", keys(ms, at(0, SNAKE_BODY_Y)))]
    if part == "snake" and facing != "up":
        layers.append(("eye.png", keys(ms, at(fx * 1.2 - 0.3, fy * 1.2 + 0.25))))
        layers.append(("eye.png", keys(ms, at(fx * 1.2 + 0.3, fy * 1.2 + 0.25))))
    out = [HEADER % (part, facing), "canvas 200 200", "fps 20", "frames %d" % total]
    out += ["marker %s %d %d" % m for m in ms]
    for name, lines in layers:
        out += ["", "layer", "  image " + p + name] + lines + ["end"]
    return "\n".join(out) + "\n"


# file stem: recipe; sound ids by file stem.
SOUNDS = [
    ("ram_attack", "burst  ms=220  cutoff=900 volume=55"),
    ("ram_rush", "tone   ms=500  from=90 to=240 volume=55"),
    ("ram_intro", "tone   ms=900  from=110 to=60 volume=60"),
    ("ram_hit", "tone   ms=150  from=240 to=120 volume=55"),
    ("ram_death", "tone   ms=800  from=180 to=45 volume=55"),
    ("snake_hit", "burst  ms=200  cutoff=2400 volume=50"),
    ("snake_death", "tone   ms=900  from=300 to=60 volume=55"),
]
GROUPS = {
    "game-snake": [("SFX_SNAKE_DEATH", "snake_death.wav@buffer"), ("SFX_SNAKE_HIT_1", "snake_hit.wav@buffer"),
                   ("SFX_SNAKE_HIT_2", "snake_hit.wav@buffer"), ("SFX_SNAKE_CHEW_LOOP", "chew.rtac")],
    "game-ram": [("SFX_RAM_DEATH", "ram_death.wav@buffer"), ("SFX_RAM_HIT_1", "ram_hit.wav@buffer"),
                 ("SFX_RAM_HIT_2", "ram_hit.wav@buffer"), ("SFX_RAM_ATTACK", "ram_attack.wav@buffer"),
                 ("SFX_RAM_RUSH", "ram_rush.wav@buffer"), ("SFX_RAM_INTRO", "ram_intro.wav@buffer")],
}


def write_sounds():
    recipes = ["%-35s %s" % ("sounds/sfx/%s.wav" % stem, recipe) for stem, recipe in SOUNDS]
    replace_block(os.path.join(ROOT, "content/recipes/sounds.txt"), "# Ram and snake boss (tools/creaturerigs/make_ram_snake_rigs.py).",
                  "# End of ram and snake boss.", "\n".join(recipes) + "\n")
    lib = os.path.join(ROOT, "content/pak/sounds/library.xml")
    text = open(lib).read()
    for group, sounds in GROUPS.items():
        body = "".join('\t\t<sound name="%s" file="sounds/sfx/%s"/>\n' % s for s in sounds)
        text = re.sub(r'(\t<group name="%s">\n).*?(\t</group>\n)' % group, lambda m: m.group(1) + body + m.group(2),
                      text, count=1, flags=re.S)
    open(lib, "w").write(text)


def main():
    art, manifest = [], []
    ram = "game/characters/ram/"
    art.append("# The ram.")
    pieces = [("head", 40, 36, "9a8a78"), ("eye", 6, 6, "101010"), ("hit_area", 40, 30, "5a4a3a")]
    for n, (body, horns, hooves) in enumerate([("d8d0c0", "b0a080", "5a4a3a"), ("8a8a90", "70707a", "4a4a50"),
                                               ("c08060", "e0c040", "6a3a2a")], start=1):
        pieces += [("body_%d" % n, 130, 140, body), ("horns_%d" % n, 44, 14, horns), ("hooves_%d" % n, 16, 20, hooves)]
    for name, w, h, c in pieces:
        art.append("%sram_atlas  part  %d  %d  %s  %s%s.png" % (ram, w, h, c, ram, name))
    manifest.append("atlas     %sram_atlas.xml@linear" % ram)
    d = os.path.join(ROOT, "content/anims", ram)
    os.makedirs(d, exist_ok=True)
    for facing in FACINGS:
        open(os.path.join(d, "ram_%s.txt" % facing), "w").write(ram_rig(facing))
        for name, _n in RAM_MARKERS:
            manifest.append("marker    %sram_%s.anm  %s" % (ram, facing, name))

    snake = "game/characters/snake/"
    art.append("# The snake boss.")
    for _part, (image, w, h, c) in SNAKE_PARTS.items():
        art.append("%ssnake_atlas  part  %d  %d  %s  %s%s.png" % (snake, w, h, c, snake, image))
    art.append("%ssnake_atlas  part  20  20  e0d020  %seye.png" % (snake, snake))
    manifest.append("atlas     %ssnake_atlas.xml@linear" % snake)
    d = os.path.join(ROOT, "content/anims", snake)
    os.makedirs(d, exist_ok=True)
    for part in SNAKE_PARTS:
        for facing in FACINGS:
            open(os.path.join(d, "%s_%s.txt" % (part, facing)), "w").write(snake_rig(part, facing))
            for name, _n in SNAKE_MARKERS:
                manifest.append("marker    %s%s_%s.anm  %s" % (snake, part, facing, name))

    replace_block(os.path.join(ROOT, "content/recipes/art.txt"), "# Ram and snake boss (tools/creaturerigs/make_ram_snake_rigs.py).",
                  "# End of ram and snake boss.", "\n".join(art) + "\n")
    replace_block(os.path.join(ROOT, "content/manifest.txt"),
                  "# Ram and snake boss (tools/creaturerigs/make_ram_snake_rigs.py): rigs and atlases.",
                  "# End of ram and snake boss.", "\n".join(manifest) + "\n")
    write_sounds()
    return 0


if __name__ == "__main__":
    sys.exit(main())
