#!/usr/bin/python3
"""One step of a player's playthrough, on the real desktop program under Xvfb.

The program starts in a saved level (not the demo) with a fresh data folder and follows a UI script
as a player would: keys held, mouse looks, clicks on what it sees. The step passes when the pictures
the script took (or what the program printed) show what the player wanted; each check is below,
named after its script. When no display server can be started the step is skipped (exit 77) and
says so.
"""

import argparse
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "desktop"))
import under_xvfb  # noqa: E402

SKIP = 77
WIDTH, HEIGHT = 1280, 720
VIEW = (0, 0, WIDTH, HEIGHT - 140)  # above the quick-access bar


def picture(keep, name):
    return Image.open(keep / f"{name}.png").convert("RGB")


def count(img, box, test):
    x0, y0, x1, y1 = box
    px = img.load()
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if test(px[x, y]))


def white(c):
    r, g, b = c
    return r > 190 and g > 190 and b > 190


def brightness(img, box):
    x0, y0, x1, y1 = box
    px = img.load()
    values = [sum(px[x, y]) / 3 for y in range(y0, y1, 2) for x in range(x0, x1, 2)]
    return sum(values) / len(values)


def changed(a, b, box, step=12):
    x0, y0, x1, y1 = box
    pa, pb = a.load(), b.load()
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2)
               if sum(abs(p - q) for p, q in zip(pa[x, y], pb[x, y])) > step * 3)


def check_cubes(keep, log):
    """Three taps, three more white cubes where the view points."""
    seen = [count(picture(keep, f"cubes-{n}"), VIEW, white) for n in range(4)]
    print("white cube pixels after 0..3 taps:", seen)
    grew = all(seen[n + 1] > seen[n] + 150 for n in range(3))
    return [] if grew else ["each tap did not add a cube where the player looked"]


AHEAD = (WIDTH // 2 - 200, 0, WIDTH // 2 + 200, 330)  # ahead and below, clear of the hand


def far_end(img):
    """The screen row of the white row's far end: the topmost white line in the view ahead."""
    x0, y0, x1, y1 = AHEAD
    px = img.load()
    for y in range(y0, y1):
        if sum(1 for x in range(x0, x1, 2) if white(px[x, y])) >= 3:
            return y
    return None


def check_stand(keep, log):
    """Walking into the row stops the player in front of it: the row lies ahead. After the jump, at the
    same pitch, its far end sits lower in the view: the eye is higher and nearer, on top of the row."""
    stopped, on = picture(keep, "stand-stopped"), picture(keep, "stand-on")
    seen = count(stopped, AHEAD, white)
    before, after = far_end(stopped), far_end(on)
    print(f"row pixels ahead when stopped: {seen}; its far end at screen row {before}, then {after} on top")
    failures = []
    if seen < 500 or before is None:
        failures.append("walking did not stop at the row (walked through it)")
    elif after is None or after < before + 25:
        failures.append("after the jump the player does not stand on the row")
    return failures


LAMP = (WIDTH // 2 - 50, 190, WIDTH // 2 + 50, 290)  # a look's centre, raised clear of the hand


def check_switch(keep, log):
    """The lamp, looked at the same way, is lit after one click on the switch control and dark after
    the next."""
    on = brightness(picture(keep, "switch-lamp-on"), LAMP)
    off = brightness(picture(keep, "switch-lamp-off"), LAMP)
    print(f"lamp brightness: switched on {on:.0f}, switched off {off:.0f}")
    return [] if on > off + 15 else ["the lamp does not follow the switch worked by hand"]


def check_shield(keep, log):
    """The delete ray at the raised shield makes its bubble glow for a moment, and afterwards the
    shield and its bubble look as before."""
    before, hit, after = (picture(keep, f"shield-{n}") for n in ("before", "hit", "after"))
    glow, left = changed(before, hit, VIEW), changed(before, after, VIEW)
    print(f"pixels changed by the hit: {glow}; left changed afterwards: {left}")
    failures = []
    if glow < 300:
        failures.append("the bubble did not show the hit")
    if left > 2000:
        failures.append("the delete ray took the shield or its bubble")
    if "what to delete?" in log:
        failures.append("the ray hit something that is not the bubble")
    return failures


def check_mod(keep, log):
    """The mod block placed from the inventory shows its own texture where the player looked."""
    def magenta(name):
        return count(picture(keep, name), VIEW, lambda c: c[0] > 60 and c[2] > 50 and c[1] < 0.6 * min(c[0], c[2]))
    before, after = magenta("mod-before"), magenta("mod-placed")
    print(f"mod texture pixels: {before} before the tap, {after} after")
    failures = [line for line in log.splitlines() if "LUA" in line and "ERROR" in line]
    if after < before + 300:
        failures.append("the mod block is not where the player placed it")
    return failures


def check_pause(keep, log):
    """From the in-game menu the level is saved and its machines exported; back from the main menu
    the save slot brings the placed cube back where it was."""
    program_log = (keep / "program.log").read_text(errors="replace") if (keep / "program.log").exists() else ""
    failures = []
    if "Save complete" not in program_log:
        failures.append("the menu's save did not complete")
    if "open save " not in program_log:
        failures.append("the save slot was not opened from the main menu")
    exported = sorted(keep.glob("*.stl"))
    if not exported:
        failures.append("the menu's export wrote no STL file into the data folder")
    else:
        from stl import mesh  # numpy-stl
        triangles = len(mesh.Mesh.from_file(str(exported[0])).vectors)
        print(f"exported {exported[0].name}: {triangles} triangles")
        if triangles == 0:
            failures.append("the exported machine has no triangles")
    built, loaded = (count(picture(keep, name), VIEW, white) for name in ("pause-built", "pause-loaded"))
    print(f"white cube pixels: {built} built, {loaded} after loading the slot")
    if built < 150 or loaded < built * 0.7:
        failures.append("the placed cube is not there after loading the slot")
    return failures


def write_blueprint(folder, level):
    """A blueprint picture as the game writes it: the example level's car (its body and the four
    Roots jointed to it) seen from 5 units behind, gzip JSON in the low bits of a grey picture."""
    import gzip
    import json
    import struct
    doc = json.loads(pathlib.Path(level).read_text())
    body = next(r for r in doc["DynamicRoots"] if len(r["Multiblocks"]) == 33)
    parts = [r for r in doc["DynamicRoots"] if (r.get("Joint") or {}).get("ConnectedBodyGUID") == body["GUID"]]
    at = body["Position"]
    save = {"DynamicRoots": [body] + parts, "Description": "the example car", "Author": "play",
            "PointOfViewPosition": {"x": at["x"] + 1.0, "y": at["y"] + 1.5, "z": at["z"] - 6.0},
            "PointOfViewRotation": {"x": 0.0, "y": 0.0, "z": 0.0, "w": 1.0}}
    payload = gzip.compress(json.dumps(save).encode("utf-8"))
    block = struct.pack("<i", len(payload)) + payload
    w, h = 320, 180
    out = Image.new("RGBA", (w, h))
    px = out.load()
    for i in range(w * h):
        base = (90 + (i * 7) % 60, 140, 200, 255)
        if i < len(block):
            base = tuple((c & 0xFC) | ((block[i] >> (2 * k)) & 3) for k, c in enumerate(base))
        px[i % w, h - 1 - i // w] = base  # pixel 0 is the bottom-left one
    folder.mkdir(parents=True, exist_ok=True)
    out.save(folder / "car_blueprint.png")


def check_blueprint(keep, log):
    """The car placed from the browser stands in front of the player, held; it is saved again under
    the player's name and both pictures are listed; nothing was refused on the way."""
    # The script itself waited for the new picture's row ("m bus_blueprint.png").
    failures = [line for line in log.splitlines() if "no blueprint in" in line or "blueprint not saved" in line]
    before, placed = picture(keep, "blueprints-0-start"), picture(keep, "blueprints-3-placed")
    if changed(before, placed, VIEW) < 2000:
        failures.append("the loaded blueprint is not in front of the player")
    return failures


def deck_top(img):
    """The screen row of the topmost brown (wooden) pixel in the middle of the view, or None."""
    px = img.load()
    for y in range(0, HEIGHT - 140):
        if sum(1 for x in range(WIDTH // 2 - 200, WIDTH // 2 + 300, 2)
               if px[x, y][0] > px[x, y][1] > px[x, y][2] and px[x, y][0] - px[x, y][2] > 60) >= 4:
            return y
    return None


def check_gravity(keep, log):
    """The demo's hover machine, lifted by the lift button, rises while the panel's up button is held."""
    aimed, lifted, raised = (deck_top(picture(keep, f"gravity-{n}")) for n in ("aimed", "lifted", "raised"))
    print("top of the machine's deck (screen row) aimed, lifted, raised:", aimed, lifted, raised)
    if None in (aimed, lifted, raised):
        return ["the machine is not in view"]
    failures = []
    if lifted > aimed - 20:
        failures.append("the lift button did not lift the machine")
    if raised > lifted - 40:
        failures.append("holding the up button did not raise the lifted machine")
    return failures


def tower(img):
    """The lifted tower's pixels in the view: its wood, paint and duck colours are redder than the
    grass and the sky (the red delete button at the right edge is left out)."""
    px = img.load()
    return [(x, y) for y in range(0, VIEW[3], 2) for x in range(0, 1100, 2) if px[x, y][0] > px[x, y][1] + 10]


def tilt(points):
    """The angle, in degrees, of the points' long axis against the screen's horizontal."""
    n = len(points)
    mx, my = sum(p[0] for p in points) / n, sum(p[1] for p in points) / n
    sxx = sum((p[0] - mx) ** 2 for p in points)
    syy = sum((p[1] - my) ** 2 for p in points)
    sxy = sum((p[0] - mx) * (p[1] - my) for p in points)
    return math.degrees(0.5 * math.atan2(2 * sxy, sxx - syy))


def check_lift(keep, log):
    """A tap with the gravity tool lifts the tower off the ground (its lowest pixels rise in the
    same view); holding the clockwise button turns it (its long axis tilts)."""
    before, lifted, turned = (tower(picture(keep, f"lift-{n}")) for n in ("before", "lifted", "turned"))
    if min(len(before), len(lifted), len(turned)) < 200:
        return ["the tower is not in view"]
    low_before, low_lifted = max(y for _, y in before), max(y for _, y in lifted)
    a, b = tilt(lifted), tilt(turned)
    print(f"tower's lowest row {low_before} before, {low_lifted} lifted; its axis at {a:.1f} deg, then {b:.1f} deg")
    failures = []
    if low_lifted > low_before - 40:
        failures.append("the tap did not lift the tower")
    if abs((b - a + 90) % 180 - 90) < 5:
        failures.append("holding the clockwise button did not turn the lifted tower")
    return failures


def rotate(q, v):
    """v turned by the unit quaternion q (x, y, z, w)."""
    x, y, z, w = q["x"], q["y"], q["z"], q["w"]
    u = (x, y, z)
    dot = sum(a * b for a, b in zip(u, v))
    cross = (y * v[2] - z * v[1], z * v[0] - x * v[2], x * v[1] - y * v[0])
    return tuple(2 * dot * a + (w * w - dot_u) * b + 2 * w * c
                 for a, b, c, dot_u in zip(u, v, cross, (sum(a * a for a in u),) * 3))


SEAT_BUILT_AT = (0.25, 1.25, 2.75)  # where the script puts the seat (its cell on the ground's grid)


def check_car(keep, log):
    """The level saved after the drive holds the car as the player built it: one body with the seat,
    the engine and the frame, four bearings driven by the engine, each with a wheel hanging on it,
    the seat wired to the engine. The car drove: its seat is metres from where it was put, and the
    view from the seat changed while W was held."""
    import gzip
    import json
    saves = sorted(keep.glob("*_bms.txt"))
    if not saves:
        return ["the in-game menu's save wrote no level"]
    doc = json.loads(gzip.decompress(saves[0].read_bytes()))
    failures = []
    body = next((r for r in doc["DynamicRoots"] if any(m["ItemType"] == 12 for m in r["Multiblocks"])), None)
    if body is None:
        return ["no machine with a driver seat was saved"]
    kinds = [m["ItemType"] for m in body["Multiblocks"]]
    seat = next(m for m in body["Multiblocks"] if m["ItemType"] == 12)
    engine = next((m for m in body["Multiblocks"] if m["ItemType"] == 9), None)
    print(f"car body: {len(kinds)} items {sorted(kinds)}, {len(body['Bearings'])} bearings")
    if engine is None or kinds.count(43) < 5:
        failures.append("the car's body lacks its engine or its frame")
    bearings = {b["Connection"]["GUID"] for b in body["Bearings"] if b["IsControlledByEngine"]}
    wheels = [r for r in doc["DynamicRoots"] if (r.get("Joint") or {}).get("ConnectedBodyGUID") == body["GUID"]
              and [m["ItemType"] for m in r["Multiblocks"]] == [6]]
    if len(bearings) != 4 or len(wheels) != 4:
        failures.append(f"{len(bearings)} engine-driven bearings and {len(wheels)} wheels on them, not four of each")
    if engine is not None:
        if engine["Connection"]["GUID"] not in seat["Connection"]["OutgoingConnections"]:
            failures.append("the seat is not wired to the engine")
        if set(engine["Connection"]["OutgoingConnections"]) != bearings:
            failures.append("the engine is not wired to the four bearings")
    at = rotate(body["Rotation"], (seat["Position"]["x"], seat["Position"]["y"], seat["Position"]["z"]))
    at = tuple(a + body["Position"][k] for a, k in zip(at, "xyz"))
    moved = math.dist(at, SEAT_BUILT_AT)
    view = changed(picture(keep, "car-seat"), picture(keep, "car-driven"), VIEW)
    print(f"the seat is {moved:.2f} m from where it was put; {view} pixels of the view changed while driving")
    if moved < 1.0:
        failures.append("the car did not drive")
    if view < 2000:
        failures.append("the view from the seat did not move while driving")
    return failures


CHECKS = {"cubes": check_cubes, "stand": check_stand, "switch": check_switch, "shield": check_shield,
          "mod": check_mod, "pause": check_pause, "blueprint": check_blueprint, "gravity": check_gravity,
          "lift": check_lift, "car": check_car}


def display_works(xvfb_run):
    if not xvfb_run or not shutil.which(xvfb_run):
        return False
    try:
        return under_xvfb.run(xvfb_run, ["true"], size=(WIDTH, HEIGHT), timeout=60).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", default="xvfb-run")
    ap.add_argument("--program", required=True)
    ap.add_argument("--level", help="the saved level the player starts in (none: the big world with its demo)")
    ap.add_argument("--script", required=True)
    ap.add_argument("--keep", help="folder for the pictures and the log")
    args = ap.parse_args()
    step = pathlib.Path(args.script).stem
    if not display_works(args.xvfb_run):
        print(f"SKIPPED: no display server (Xvfb) can be started here, so the playthrough step '{step}' did not run")
        return SKIP
    keep = pathlib.Path(args.keep or tempfile.mkdtemp(prefix=f"play-{step}-"))
    keep.mkdir(parents=True, exist_ok=True)
    for old in [*keep.glob("*.png"), *keep.glob("*.stl"), *keep.glob("*_bms.txt"), *keep.glob("program.log")]:
        old.unlink()
    with tempfile.TemporaryDirectory(prefix=f"play-{step}-data-") as data:
        if step == "mod":
            from mod_block_trial import write_mod
            write_mod(pathlib.Path(data) / "mods")
        if step == "blueprint":
            write_blueprint(pathlib.Path(data) / "blueprints", args.level)
        script = keep / "script.txt"
        script.write_text(pathlib.Path(args.script).read_text().replace("@OUT@", str(keep)))
        # With a screenshot asked for, every frame is one 60th of a second whatever the machine's load:
        # walks and waits come out the same on a busy machine.
        run = under_xvfb.run(args.xvfb_run, [args.program, "--data-dir", data,
                                             *(["--level", args.level] if args.level else ["--skip-menus"]),
                                             "--ui-script", str(script),
                                             "--frames", "20000", "--screenshot", str(keep / "end.png")],
                             size=(WIDTH, HEIGHT), timeout=240)
        (keep / "brickmor.log").write_text(run.stdout)
        # What the program wrote into its data folder, kept for the checks and a look.
        if step == "pause":
            for written in pathlib.Path(data).glob("*.stl"):
                shutil.copy(written, keep)
            if (pathlib.Path(data) / "brickmor.log").exists():
                shutil.copy(pathlib.Path(data) / "brickmor.log", keep / "program.log")
        if step == "car":
            for written in pathlib.Path(data).glob("*_bms.txt"):
                shutil.copy(written, keep)
    log = (keep / "brickmor.log").read_text(errors="replace")
    return outcome(run.returncode, log, lambda: CHECKS[step](keep, log), keep)


def outcome(returncode, log, check, keep):
    """The step's exit status: the program's end, then the failures `check` finds in what it left."""
    if returncode != 0:
        print(log[-3000:])
        print(f"brickmor ended with {returncode}: the script could not be played to its end")
        return 1
    failures = check()
    for f in failures:
        print("FAIL:", f)
    print(f"pictures and log in {keep}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
