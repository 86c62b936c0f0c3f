#!/usr/bin/env python3
"""Writes the placeholder rigs of the Ball and the Fish King: their facing
descriptions (content/anims/game/characters/<boss>/), the pieces of their
atlases (content/recipes/art.txt), their own sounds (content/recipes/
sounds.txt, content/pak/sounds/library.xml) and the names the game opens
(content/manifest.txt). Re-running replaces the generated blocks.

The Ball: a big round body ("torso"), a bite claw ("hit_area") shown in the
middle of its attack, and eight spike spawners shown from 80 % to 90 % of
its landing, when it is back on the ground. The body hangs low enough to
cover the Ball's collision circle (radius 90) below its feet as well: the
hero, kept outside that circle, must still reach it with his sweep from
every side, the arena's path side included. Its spikes are drawn from the
earwig atlas. The Fish King: one (down) facing with its body ("head.png"),
its spit ("spit_") shown in the middle of the spit, and a separate tail
whose striking image is "tail_down.png". Its head, where the hero's blows
land, covers the King's collision circle (radius 220) about its feet: the
hero, kept at least 230 from them, reaches it with his sweep from the beach
below, from either side and from the pond behind, whether the head is
raised in anger or lowered to spit."""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_creature_rigs import ROOT, replace_block  # noqa: E402

BALL = "game/characters/ball/"
FISH = "game/characters/fishking/"
SPIKES = ["u", "ru", "r", "dr", "d", "dl", "l", "lu"]
SPIKE_DIRS = {"u": (0, 1), "ru": (1, 1), "r": (1, 0), "dr": (1, -1), "d": (0, -1), "dl": (-1, -1), "l": (-1, 0),
              "lu": (-1, 1)}
# Height of the Ball's body centre over its feet, in units of 100 pixels:
# the 180-pixel body then reaches 75 pixels below the feet.
BALL_BODY_Y = 0.15
# The shadow peeks out under the body.
BALL_SHADOW_Y = -0.8
# Height of the Fish King's head centre over its feet, in units of 200
# pixels: the 460-pixel head then reaches 240 pixels below the feet and 220
# above them.
FISH_HEAD_Y = -0.05
FACING_EYES = {"up": None, "down": (0.0, -0.15), "left": (-0.3, 0.05), "right": (0.3, 0.05)}
BALL_MARKERS = [("idle", 20), ("move", 16), ("angry", 20), ("attack", 12), ("jump", 12), ("land", 36), ("die", 16)]
FISH_MARKERS = [("idle", 16), ("talk", 16), ("angry", 12), ("spit", 16), ("attack_begin", 10), ("attack", 12),
                ("attack_end", 10), ("hit", 8), ("die", 16)]


def ranges(markers):
    out, frame = [], 1
    for name, n in markers:
        out.append((name, frame, frame + n - 1))
        frame += n
    return out, frame - 1


def keys(ms, fn, steps=4):
    lines = []
    for name, a, b in ms:
        for f in sorted({a + round(i * (b - a) / steps) for i in range(steps + 1)}):
            t = 0.0 if b == a else (f - a) / (b - a)
            x, y = fn(name, t)
            lines.append("  translate %d linear %.2f %.2f" % (f, x, y))
    return lines


def shown(ms, name, start, stop):
    """show lines of a switch whose image member (0) is visible in [start, stop] of the marker; the empty
    member (1) is selected the rest of the time, since a switch keeps its choice on an index it lacks; every
    marker starts hidden, so an animation cut short never leaves the image behind"""
    keys = {a: 1 for _n, a, _b in ms}
    for n, a, b in ms:
        if n == name:
            keys[a + int(math.ceil(start * (b - a)))] = 0
            keys.setdefault(a + int(math.floor(stop * (b - a))) + 1, 1)
    return ["  show %d %d" % (f, v) for f, v in sorted(keys.items())]


def switch(image, x, y, show):
    return ["", "switch", "  layer", "    image " + image, "    translate 1 linear %.2f %.2f" % (x, y), "  end",
            "  layer", "    translate 1 linear 0 0", "  end"] + show + ["end"]


def ball_height(name, t):
    if name == "move":
        return 0.5 * math.sin(math.pi * min(1.0, max(0.0, (t - 0.15) / 0.65)))
    if name == "jump":
        return 6.0 * t * t
    if name == "land":
        return 6.0 * (1 - min(1.0, t / 0.8)) ** 2
    if name == "angry":
        return 0.1 * math.sin(6 * math.pi * t)
    return 0.0


def ball_rig(facing):
    ms, total = ranges(BALL_MARKERS)
    out = ["# The Ball facing %s, written by tools/creaturerigs/make_boss_rigs.py." % facing,
           "canvas 200 200", "fps 20", "frames %d" % total]
    out += ["marker %s %d %d" % m for m in ms]

    def body(name, t):
        squash = -0.3 * t if name == "die" else 0.0
        return 0.0, BALL_BODY_Y + ball_height(name, t) + squash

    out += ["", "layer", "  image " + BALL + "shadow.png", "  translate 1 linear 0 %.2f" % BALL_SHADOW_Y, "end"]
    out += ["", "layer", "  image " + BALL + "torso.png"] + keys(ms, body) + ["end"]
    eye = FACING_EYES[facing]
    if eye:
        out += ["", "layer", "  image " + BALL + "eye.png"] + \
            keys(ms, lambda n, t: (eye[0], body(n, t)[1] + eye[1])) + ["end"]
    fx, fy = {"up": (0, 1), "down": (0, -1), "left": (-1, 0), "right": (1, 0)}[facing]
    out += switch(BALL + "hit_area.png", fx * 0.9, BALL_BODY_Y + fy * 0.9, shown(ms, "attack", 0.3, 0.7))
    for s in SPIKES:
        dx, dy = SPIKE_DIRS[s]
        k = 0.7 if dx and dy else 1.0
        out += switch(BALL + "ball_atlas/%s_spawner.png" % s, dx * k, BALL_BODY_Y + dy * k, shown(ms, "land", 0.8, 0.9))
    return "\n".join(out) + "\n"


def spike_rig(s):
    dx, dy = SPIKE_DIRS[s]
    angle = math.degrees(math.atan2(dy, dx)) - 90
    return "\n".join(["# The Ball's %s spike, written by tools/creaturerigs/make_boss_rigs.py." % s,
                      "canvas 64 64", "fps 20", "frames 8", "marker idle 1 4", "marker hit 5 8", "", "layer",
                      "  image " + BALL + "spike.png", "  translate 1 linear 0 0", "  translate 8 linear 0 0",
                      "  rotate 1 linear %ddeg" % angle, "  scale 5 1 1", "  scale 8 0.4 0.4", "end"]) + "\n"


def fish_rig():
    ms, total = ranges(FISH_MARKERS)
    out = ["# The Fish King (one facing), written by tools/creaturerigs/make_boss_rigs.py.",
           "canvas 400 400", "fps 20", "frames %d" % total]
    out += ["marker %s %d %d" % m for m in ms]

    def head(name, t):
        y = {"talk": 0.05 * math.sin(4 * math.pi * t), "angry": 0.15 * t, "hit": -0.08, "die": -0.5 * t,
             "spit": -0.1 * math.sin(math.pi * t), "attack_begin": 0.1 * t, "attack": 0.1,
             "attack_end": 0.1 * (1 - t)}.get(name, 0.02 * math.sin(2 * math.pi * t))
        return 0.0, FISH_HEAD_Y + y

    # The shoulders stand out at both sides behind the head and follow it
    # at a third of its movement.
    out += ["", "layer", "  image " + FISH + "body.png"] + \
        keys(ms, lambda n, t: (0.0, FISH_HEAD_Y + 0.45 + (head(n, t)[1] - FISH_HEAD_Y) * 0.3)) + ["end"]
    out += ["", "layer", "  image " + FISH + "head.png"] + keys(ms, head) + ["end"]
    for ex in (-0.4, 0.4):
        out += ["", "layer", "  image " + FISH + "eye.png"] + \
            keys(ms, lambda n, t, ex=ex: (ex, head(n, t)[1] + 0.55)) + ["end"]
    out += ["", "layer", "  image " + FISH + "mouth.png"] + \
        keys(ms, lambda n, t: (0.0, head(n, t)[1] - 0.2)) + ["end"]
    out += switch(FISH + "spit_.png", 0.0, -1.1, shown(ms, "spit", 0.3, 0.8))
    return "\n".join(out) + "\n"


def tail_rig():
    ms, total = ranges([("idle", 8), ("attack", 12), ("hide", 12)])
    out = ["# The Fish King's tail, written by tools/creaturerigs/make_boss_rigs.py.",
           "canvas 400 400", "fps 20", "frames %d" % total]
    out += ["marker %s %d %d" % m for m in ms]
    out += ["", "layer", "  image " + FISH + "tail_down.png"] + \
        keys(ms, lambda n, t: (0.03 * math.sin(2 * math.pi * t), 0.75)) + ["end"]
    out += ["", "layer", "  image " + FISH + "tail_fin.png"] + \
        keys(ms, lambda n, t: (0.0, 1.55 + (0.05 * math.sin(4 * math.pi * t) if n != "idle" else 0))) + ["end"]
    return "\n".join(out) + "\n"


def main():
    ball_atlas, fish_atlas = BALL + "ball_atlas", FISH + "fishking_atlas"
    art = ["# The Ball: body, eye, shadow, claw, spawners; its spike in the earwig atlas.",
           "%s  part  180  180  b0304a  %storso.png" % (ball_atlas, BALL),
           "%s  eye  56  56  d8a020  %seye.png" % (ball_atlas, BALL),
           "%s  part  150  40  30202a  %sshadow.png" % (ball_atlas, BALL),
           "%s  part  50  50  6a1422  %shit_area.png" % (ball_atlas, BALL)]
    art += ["%s  part  12  12  5a1a2a  %sball_atlas/%s_spawner.png" % (ball_atlas, BALL, s) for s in SPIKES]
    art += ["game/characters/earwig/earwig_atlas  spike  14  34  6a3a8a  %sspike.png" % BALL,
            "# The Fish King and its tail.",
            "%s  part  600  200  2a6a8a  %sbody.png" % (fish_atlas, FISH),
            "%s  part  400  460  3a8aaa  %shead.png" % (fish_atlas, FISH),
            "%s  part  60  60  f8e040  %seye.png" % (fish_atlas, FISH),
            "%s  part  220  44  1a2a3a  %smouth.png" % (fish_atlas, FISH),
            "%s  part  220  120  8ad05a  %sspit_.png" % (fish_atlas, FISH),
            "%s  part  80  300  2a5a7a  %stail_down.png" % (fish_atlas, FISH),
            "%s  part  180  60  3a7a9a  %stail_fin.png" % (fish_atlas, FISH)]
    manifest = ["atlas     %s.xml@linear" % ball_atlas, "atlas     %s.xml@linear" % fish_atlas]
    d = os.path.join(ROOT, "content/anims", BALL)
    os.makedirs(d, exist_ok=True)
    for facing in FACING_EYES:
        open(os.path.join(d, "ball_%s.txt" % facing), "w").write(ball_rig(facing))
        manifest += ["marker    %sball_%s.anm  %s" % (BALL, facing, n) for n, _ in BALL_MARKERS]
    for s in SPIKES:
        open(os.path.join(d, "%s_spike.txt" % s), "w").write(spike_rig(s))
        manifest.append("marker    %s%s_spike.anm  idle" % (BALL, s))
    d = os.path.join(ROOT, "content/anims", FISH)
    os.makedirs(d, exist_ok=True)
    open(os.path.join(d, "fishking.txt"), "w").write(fish_rig())
    open(os.path.join(d, "fishking_tail.txt"), "w").write(tail_rig())
    manifest += ["marker    %sfishking.anm  %s" % (FISH, n) for n, _ in FISH_MARKERS]
    manifest += ["marker    %sfishking_tail.anm  %s" % (FISH, n) for n in ("attack", "hide")]
    sounds = {
        "sounds/sfx/ball_bounce.wav": ("tone   ms=160  from=180 to=90 volume=55", ["SFX_BEHOLDER_BOUNCE"]),
        "sounds/sfx/ball_bite.wav": ("burst  ms=180  cutoff=1500 volume=50",
                                     ["SFX_BEHOLDER_ATTACK_1", "SFX_BEHOLDER_ATTACK_2"]),
        "sounds/sfx/ball_spikes.wav": ("burst  ms=260  cutoff=4200 volume=45", ["SFX_BEHOLDER_SPIKE_ATTACK"]),
        "sounds/sfx/ball_roar.wav": ("tone   ms=700  from=120 to=70 volume=55", ["SFX_BEHOLDER_INTRO"]),
        "sounds/sfx/ball_hit.wav": ("tone   ms=150  from=260 to=140 volume=55", ["SFX_BEHOLDER_HIT"]),
        "sounds/sfx/ball_death.wav": ("tone   ms=600  from=200 to=50 volume=55", ["SFX_BEHOLDER_DEATH"]),
        "sounds/sfx/fishking_slam.wav": ("burst  ms=300  cutoff=500 volume=60",
                                         ["SFX_FISHKING_ATTACK_1", "SFX_FISHKING_ATTACK_2"]),
        "sounds/sfx/fishking_spit.wav": ("burst  ms=220  cutoff=3000 volume=45",
                                         ["SFX_FISHKING_SPIT_1", "SFX_FISHKING_SPIT_2"]),
        "sounds/sfx/fishking_roar.wav": ("tone   ms=900  from=90 to=60 volume=55", ["SFX_FISHKING_INTRO"]),
        "sounds/sfx/fishking_hit.wav": ("tone   ms=160  from=200 to=110 volume=55", ["SFX_FISHKING_HIT"]),
        "sounds/sfx/fishking_death.wav": ("tone   ms=800  from=160 to=40 volume=55", ["SFX_FISHKING_DEATH"]),
    }
    recipes = ["%-35s %s" % (wav, fmt) for wav, (fmt, _ids) in sounds.items()]
    replace_block(os.path.join(ROOT, "content/recipes/art.txt"), "# Bosses (tools/creaturerigs).",
                  "# End of bosses.", "\n".join(art) + "\n")
    replace_block(os.path.join(ROOT, "content/recipes/sounds.txt"), "# Bosses (tools/creaturerigs).",
                  "# End of bosses.", "\n".join(recipes) + "\n")
    replace_block(os.path.join(ROOT, "content/manifest.txt"), "# Bosses (tools/creaturerigs): rigs and atlases.",
                  "# End of bosses.", "\n".join(manifest) + "\n")
    lib = os.path.join(ROOT, "content/pak/sounds/library.xml")
    text = open(lib).read()
    for wav, (_fmt, ids) in sounds.items():
        for i in ids:
            text = re.sub(r'(<sound name="%s" file=")[^"@]*' % i, lambda m, w=wav: m.group(1) + w, text)
    open(lib, "w").write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
