#!/usr/bin/env python3
"""Writes the placeholder rigs of the common monsters: for every kind its
four facing descriptions (content/anims/game/characters/<kind>/), the
pieces of its atlas (content/recipes/art.txt), its sounds
(content/recipes/sounds.txt, content/pak/sounds/library.xml) and the names
the game opens (content/manifest.txt). Each kind has its own colours and
shape so that it is recognisable at a glance. Re-running replaces the
generated blocks.

Every rig has the layers the monsters ask for: "torso_base" (the body box),
"hit_area" (the striking claw, reaching forward while it attacks) and
"spawner" (where projectiles leave). The claw is an arm folded short beside
the body; in a strike it unfolds, sweeps across the facing and reaches as
far as the kind strikes from."""
import math
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# kind: (torso w, h, colour), (head w, h, colour), leg colour, claw colour, extra markers
KINDS = {
    "snot": ((40, 26, "6cc04a"), (18, 14, "8ee070"), "4a8a30", "b8f090", []),
    "skeletor": ((22, 30, "e8e4d0"), (22, 22, "f4f0e0"), "d0ccb8", "a0a090", []),
    "rat": ((26, 24, "8a7a6a"), (18, 16, "9a8a7a"), "6a5a4a", "c0c0c8", ["attack2"]),
    "bear": ((40, 38, "7a4a28"), (28, 26, "8a5a34"), "5a3418", "3a2410", ["idle2", "hit2"]),
    "banshee": ((26, 36, "a0c8e8"), (20, 20, "d0e8f8"), "80a8d0", "6080c0", []),
    "earwig": ((30, 20, "6a2a1a"), (16, 14, "8a3a22"), "4a1a10", "2a0a04", ["spit"]),
    "woodman": ((30, 40, "5a4028"), (28, 24, "4a8a3a"), "4a3018", "3a2a14", ["stand", "hide"]),
}
# How far each kind strikes, in pixels: the attack range the game gives it.
# A monster swings as soon as the hero is within that range, so its arm
# reaches that far from where it stands.
RANGES = {"snot": 70, "skeletor": 70, "rat": 70, "bear": 120, "banshee": 120, "earwig": 120, "woodman": 140}
CLAW_W, ARM_H = 10, 6  # the folded claw's length and the arm's thickness, pixels
UNIT = 32.0  # pixels per canvas unit: half the 64-pixel canvas
# The arm turns through this many degrees either side of the facing, so a
# hero standing off to one side is struck too: a monster faces up or down
# only within 35 degrees of straight, so its hero can stand up to 55 degrees
# off a left or right facing.
SWEEP = 65
STRIKES = ("attack", "attack2")


def arm_length(kind):
    """The arm starts at the claw's inner end, about ten pixels out from the
    monster's middle, so its tip reaches a little past the range: far
    enough for a hero just within range, off to one side of the facing."""
    return RANGES[kind] - 6


# The projectile of the ranged kinds: file stem, image, size, colour.
PROJECTILES = {"rat": ("knife", 20, 6, "c0c0c8"), "earwig": ("projectile", 10, 10, "7ac040")}

SOUNDS = {
    "snot": ["SFX_SNOT_ATTACK_1", "SFX_SNOT_ATTACK_2", "SFX_SNOT_ATTACK_3", "SFX_SNOT_ATTACK_4", "SFX_SNOT_HIT_1",
             "SFX_SNOT_HIT_2", "SFX_SNOT_DIE_1", "SFX_SNOT_DIE_2", "SFX_SNOT_DIE_3", "SFX_SNOT_DIE_4",
             "SFX_SNOT_RAGE_1", "SFX_SNOT_RAGE_2"],
    "skeletor": ["SFX_SKELETOR_ATTACK", "SFX_SKELETOR_HIT_1", "SFX_SKELETOR_HIT_2", "SFX_SKELETOR_DEATH",
                 "SFX_SKELETOR_RAGE"],
    "rat": ["SFX_RAT_ATTACK_1", "SFX_RAT_ATTACK_2", "SFX_RAT_HIT", "SFX_RAT_DEATH", "SFX_RAT_RAGE"],
    "bear": ["SFX_BEAR_ATTACK_1", "SFX_BEAR_ATTACK_2", "SFX_BEAR_HIT", "SFX_BEAR_DEATH", "SFX_BEAR_RAGE_1",
             "SFX_BEAR_RAGE_2"],
    "banshee": ["SFX_BANSHEE_ATTACK_1", "SFX_BANSHEE_ATTACK_2", "SFX_BANSHEE_HIT_1", "SFX_BANSHEE_DIE_1",
                "SFX_BANSHEE_DIE_2", "SFX_BANSHEE_DIE_3", "SFX_BANSHEE_RAGE_1", "SFX_BANSHEE_RAGE_2"],
    "earwig": ["SFX_EARWIG_ATTACK_1", "SFX_EARWIG_ATTACK_2", "SFX_EARWIG_HIT_1", "SFX_EARWIG_HIT_2",
               "SFX_EARWIG_DEATH", "SFX_EARWIG_RAGE", "SFX_EARWIG_RANGED"],
    "woodman": ["SFX_WOODMAN_ATTACK", "SFX_WOODMAN_HIT", "SFX_WOODMAN_DEATH", "SFX_WOODMAN_RAGE"],
}
# One recipe per action; the kind's pitch shifts it.
PITCH = {"snot": 0.8, "skeletor": 1.6, "rat": 2.0, "bear": 0.5, "banshee": 2.4, "earwig": 1.3, "woodman": 0.6}

FACINGS = {"up": (0.0, 0.3), "down": (0.0, -0.3), "left": (-0.6, 0.0), "right": (0.6, 0.0)}
# Where each facing points, degrees counterclockwise from the right (y up).
ANGLES = {"up": 90, "down": -90, "left": 180, "right": 0}
BASE = [("idle", 10), ("move", 12), ("attack", 10), ("hit", 6), ("die", 24), ("angry", 10)]
# A dying monster falls flat within the first DIE_FALL frames of "die",
# lies still with its eyes shut, and in the last DIE_FADE frames shrinks
# into the ground: the monster stays in the world with the die animation's
# last frame, so that frame shows nothing but a small stain.
DIE_FALL, DIE_FADE = 5, 6
EXTRA = {"attack2": 10, "spit": 10, "idle2": 10, "hit2": 6, "stand": 10, "hide": 10}


def markers(kind):
    out, frame = [], 1
    for name, n in BASE + [(e, EXTRA[e]) for e in KINDS[kind][4]]:
        out.append((name, frame, frame + n - 1))
        frame += n
    return out, frame - 1


def key_frames(name, a, b):
    """The frames of a marker that carry keys: its ends and middle, and for
    "die" the moments the monster lies flat and starts to sink away."""
    if name == "die":
        return sorted({a, a + DIE_FALL, b - DIE_FADE, b})
    return sorted({a, (a + b) // 2, b})


def dead(name, t):
    """How far into lying dead a key of the marker is: 0 standing, 1 flat,
    2 sunk away (only the last key of "die")."""
    if name != "die" or t <= 0.0:
        return 0
    return 2 if t >= 1.0 else 1


def keys(ms, fn, squash=None):
    """translate keys of every marker: fn(name, t in [0,1]) -> (x, y); with
    squash(name, t) -> (sx, sy) also a scale key at every key frame"""
    lines = []
    for name, a, b in ms:
        for f in key_frames(name, a, b):
            t = 0.0 if b == a else (f - a) / (b - a)
            x, y = fn(name, t)
            lines.append("  translate %d linear %.2f %.2f" % (f, x, y))
            if squash:
                lines.append("  scale %d %.2f %.2f" % ((f,) + squash(name, t)))
    return lines


def claw(kind, facing, ms, base, side):
    """The claw's keys. It is one image, an arm as long as the kind
    strikes far. Outside a strike the arm is drawn folded to a short claw
    (scaled along its length, not turned) whose middle is at
    base(name, t) -> (x, y), moved side units to the right of the body
    (the up and down claws sit beside it). In a strike it unfolds from the
    body's middle line, where the claw's inner end would be without the side
    step, to full length and turns from SWEEP degrees before the facing to
    SWEEP degrees past it, one key a frame; the strike keeps the arm's own
    scale, so its hit box is the arm as drawn."""
    length = arm_length(kind)
    lines = []
    for name, a, b in ms:
        strike = name in STRIKES
        frames = range(a, b + 1) if strike else key_frames(name, a, b)
        for f in frames:
            t = 0.0 if b == a else (f - a) / (b - a)
            x, y = base(name, t)
            turn, sx, sy = 0.0, CLAW_W / float(length), 1
            if dead(name, t):
                sx, sy = 0.01, 0.01  # a dead monster's claw is gone
            if strike:
                turn, sx = ANGLES[facing] - SWEEP + 2 * SWEEP * t, 1.0
                # The image turns about its middle, half the arm out from
                # the claw's inner end.
                r = math.radians(turn)
                out = (length - CLAW_W) / 2.0 / UNIT
                x, y = x - side + out * math.cos(r), y + out * math.sin(r)
            lines.append(("  translate %d linear %.3f %.3f" if strike else "  translate %d linear %.2f %.2f") % (f, x, y))
            # A rotate key turns the image clockwise as seen (y up here).
            lines.append("  rotate %d linear %.1fdeg" % (f, 0.0 - turn))
            lines.append(("  scale %d %.6f %g" % (f, sx, sy)) if sy != 1 else ("  scale %d %.6f 1" % (f, sx)))
    return lines


def rig(kind, facing):
    (tw, th, _), (hw, hh, _), _, _, _ = KINDS[kind]
    fx, fy = FACINGS[facing]
    ms, total = markers(kind)
    body_h = 0.25 + th / 64.0

    def bob(name, t):
        if name in ("move",):
            return 0.06 if 0.3 < t < 0.7 else 0.0
        if name in ("idle", "idle2"):
            return 0.04 if 0.3 < t < 0.7 else 0.0
        if name in ("angry", "stand"):
            return 0.15 * t
        if name == "hide":
            return -0.6 * t
        if name in ("hit", "hit2"):
            return -0.1
        return 0.0

    def lunge(name, t):
        if name in ("attack", "attack2", "spit"):
            return 0.5 * (1 - abs(2 * t - 1))
        return 0.0

    def at(dx, dy, name, t):
        s = lunge(name, t)
        return dx + fx * s, dy + fy * s + bob(name, t)

    # Lying dead: the body flat on the ground (a third of its height, a
    # little wider), the head flattened on top of it with the eyes shut to
    # dashes, the legs tucked away; then all of it sinks to a small stain.
    flat_h = th * 0.35 / UNIT
    flat_y = {"torso": 0.2 + flat_h / 2, "head": 0.2 + flat_h + hh * 0.4 / 64.0 - 0.05}
    flat_scale = {"torso": (1.35, 0.35), "head": (1.2, 0.4), "eye": (1.6, 0.25), "leg": (0.01, 0.01),
                  "spawner": (0.01, 0.01)}
    gone_scale = {"torso": (0.25, 0.06)}

    def squash(part):
        def fn(name, t):
            d = dead(name, t)
            if d == 0:
                return (1.0, 1.0)
            return flat_scale[part] if d == 1 else gone_scale.get(part, (0.01, 0.01))
        return fn

    def lying(part, fn):
        def at_dead(name, t, *rest):
            x, y = fn(name, t, *rest) if rest else fn(name, t)
            d = dead(name, t)
            if d == 0 or part not in flat_y:
                return x, y
            return x, (flat_y[part] if d == 1 else 0.2)
        return at_dead

    p = "game/characters/%s/" % kind
    out = ["# %s facing %s, written by tools/creaturerigs/make_creature_rigs.py." % (kind, facing),
           "canvas 64 64", "fps 20", "frames %d" % total]
    out += ["marker %s %d %d" % m for m in ms]
    blocks = []
    for side in (-0.25, 0.25):
        blocks.append(("leg.png", keys(ms, lambda n, t, s=side: (s, 0.25 + (0.1 if n == "move" and (t < 0.5) == (s < 0) else 0)),
                                       squash("leg"))))
    side = 0.5 if facing in ("up", "down") else 0
    arm = ("hit_area.png", claw(kind, facing, ms, lambda n, t: at(fx * 0.9 + side, fy * 0.9 + body_h * 0.6, n, t), side))
    body = [("torso_base.png", keys(ms, lying("torso", lambda n, t: at(0, body_h * 0.6, n, t)), squash("torso"))),
            ("head.png", keys(ms, lying("head", lambda n, t: at(0, body_h + hh / 64.0, n, t)), squash("head")))]
    if facing != "up":
        ex = {"down": (0.12, 0.0), "left": (-0.1, -0.12), "right": (0.12, 0.1)}[facing]
        for e in (-ex[0] if facing == "down" else ex[0], ex[1] if facing != "down" else ex[0]):
            body.append(("eye.png", keys(ms, lying("head", lambda n, t, e=e: at(e, body_h + hh / 64.0, n, t)), squash("eye"))))
    spawner = ("spawner.png", keys(ms, lambda n, t: at(fx * 0.8, fy * 0.8 + body_h * 0.5, n, t), squash("spawner")))
    order = ([arm] + blocks + body + [spawner]) if facing == "up" else (blocks + body + [arm, spawner])
    for image, lines in order:
        out += ["", "layer", "  image " + p + image] + lines + ["end"]
    return "\n".join(out) + "\n"


def projectile(kind, facing):
    stem, w, h, _ = PROJECTILES[kind]
    angle = {"up": 90, "down": -90, "left": 180, "right": 0}[facing]
    out = ["# The %s's %s facing %s, written by tools/creaturerigs/make_creature_rigs.py." % (kind, stem, facing),
           "canvas 64 64", "fps 20", "frames 8", "marker idle 1 4", "marker hit 5 8", "", "layer",
           "  image game/characters/%s/%s.png" % (kind, stem),
           "  translate 1 linear 0 0.5", "  translate 4 linear 0 0.5", "  translate 8 linear 0 0.5",
           "  rotate 1 linear %ddeg" % angle, "  rotate 4 linear %ddeg" % (angle + (20 if stem == "knife" else 0)),
           "  scale 5 1 1", "  scale 8 2 2", "end"]
    return "\n".join(out) + "\n"


def replace_block(path, begin, end, body):
    text = open(path).read() if os.path.exists(path) else ""
    block = begin + "\n" + body + end + "\n"
    pattern = re.escape(begin) + r"\n.*?" + re.escape(end) + r"\n"
    if re.search(pattern, text, re.S):
        text = re.sub(pattern, lambda _m: block, text, flags=re.S)
    else:
        text += ("" if text.endswith("\n") or not text else "\n") + block
    open(path, "w").write(text)


def main():
    art, manifest, sounds, library = [], [], [], []
    recipes = [("attack", "burst  ms=160  cutoff=%d volume=45", 2600),
               ("hit", "tone   ms=140  from=%d to=%d volume=55", 300),
               ("die", "tone   ms=420  from=%d to=%d volume=55", 260),
               ("rage", "tone   ms=380  from=%d to=%d volume=50", 160),
               ("ranged", "burst  ms=120  cutoff=%d volume=40", 3600)]
    for kind, ((tw, th, tc), (hw, hh, hc), lc, cc, _extra) in KINDS.items():
        base = "game/characters/%s/" % kind
        atlas = base + kind + "_atlas"
        art.append("# The %s." % kind)
        for shape, w, h, c, name in [("part", 8, 12, lc, "leg"), ("part", tw, th, tc, "torso_base"),
                                     ("part", hw, hh, hc, "head"), ("part", 5, 5, "101010", "eye"),
                                     ("part", arm_length(kind), ARM_H, cc, "hit_area"), ("part", 4, 4, cc, "spawner")]:
            art.append("%s  %s  %d  %d  %s  %s%s.png" % (atlas, shape, w, h, c, base, name))
        manifest.append("atlas     %s.xml@linear" % atlas)
        d = os.path.join(ROOT, "content/anims", base)
        os.makedirs(d, exist_ok=True)
        for facing in FACINGS:
            open(os.path.join(d, "%s_%s.txt" % (kind, facing)), "w").write(rig(kind, facing))
            for name, _a, _b in markers(kind)[0]:
                manifest.append("marker    %s%s_%s.anm  %s" % (base, kind, facing, name))
        if kind in PROJECTILES:
            stem, w, h, c = PROJECTILES[kind]
            art.append("%s  part  %d  %d  %s  %s%s.png" % (atlas, w, h, c, base, stem))
            for facing in FACINGS:
                open(os.path.join(d, "%s_%s.txt" % (stem, facing)), "w").write(projectile(kind, facing))
                manifest.append("marker    %s%s_%s.anm  idle" % (base, stem, facing))
        pitch = PITCH[kind]
        library.append('\t<group name="game-%s">' % kind)
        for action, fmt, f in recipes:
            ids = [s for s in SOUNDS[kind] if ("_" + action.upper()) in s or (action == "die" and "DEATH" in s)]
            if not ids:
                continue
            wav = "sounds/sfx/%s_%s.wav" % (kind, action)
            args = (int(f * pitch),) if fmt.startswith("burst") else (int(f * pitch), int(f * pitch * 0.5))
            sounds.append("%-35s %s" % (wav, fmt % args))
            for i in ids:
                library.append('\t\t<sound name="%s" file="%s@buffer"/>' % (i, wav))
        library.append("\t</group>")
        manifest.append("group     game-%s" % kind)
    replace_block(os.path.join(ROOT, "content/recipes/art.txt"), "# Monsters (tools/creaturerigs).",
                  "# End of monsters.", "\n".join(art) + "\n")
    replace_block(os.path.join(ROOT, "content/recipes/sounds.txt"), "# Monsters (tools/creaturerigs).",
                  "# End of monsters.", "\n".join(sounds) + "\n")
    replace_block(os.path.join(ROOT, "content/manifest.txt"), "# Monsters (tools/creaturerigs): rigs, atlases, sounds.",
                  "# End of monsters.", "\n".join(manifest) + "\n")
    lib = os.path.join(ROOT, "content/pak/sounds/library.xml")
    text = open(lib).read()
    text = re.sub(r"\t<!-- monsters -->\n.*?\t<!-- end of monsters -->\n", "", text, flags=re.S)
    text = text.replace("</library>", "\t<!-- monsters -->\n" + "\n".join(library) + "\n\t<!-- end of monsters -->\n</library>")
    open(lib, "w").write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
