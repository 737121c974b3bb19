#!/usr/bin/python3
"""Online play across processes: brickmor-relay and two or three brickmor programs under Xvfb, each
driven by its own UI script (online_<scenario>_<player>.txt beside this file). Nothing is built by
the test: the players create, join, build, drive and lift through the program's own screens.

A script's "## step" comments name its steps; a failed or timed-out script, or a picture that does
not show what the step should, is reported as that step.

Scenarios:
  room  the host creates a room with a password; the guest is refused with a wrong one and joins
        with the right one, as does a third player; the host kicks the guest, who sees the kicked
        message; the third player's Exit returns it to the room list.
  game  the host hosts the example level; the guest joins; the host places three cubes and wires a
        switch to a lamp cell; the guest sees them and toggles the switch, and the host sees the lamp
        lit; the guest drives the car and the host sees it move; the guest lifts one of the host's
        machines with the gravity tool and the host sees it rise; a third player joins late and sees
        the level's 25 machines.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageStat

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from local_relay import local_relay  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 1280, 720

# Per scenario: (player, seconds after the previous one starts).
PLAYERS = {
    "room": [("host", 0), ("guest", 1), ("third", 6)],
    "game": [("host", 0), ("guest", 1), ("late", 1)],
}


def steps_of(script_path):
    """Line number -> the step named by the last "## step" comment above it."""
    steps, current = {}, "the start"
    with open(script_path) as f:
        for number, line in enumerate(f, 1):
            if line.startswith("## step "):
                current = line[len("## step "):].strip()
            steps[number] = current
    return steps


def failed_step(log_path, steps):
    with open(log_path, errors="replace") as f:
        text = f.read()
    m = re.search(r"UI script line (\d+) \(([a-z]+)\): (.*)", text)
    if not m:
        return None
    return f"{steps.get(int(m.group(1)), '?')} (line {m.group(1)}, {m.group(2)}: {m.group(3)})"


def picture(shots, name):
    path = os.path.join(shots, name)
    if not os.path.exists(path):
        raise AssertionError(f"{name} was not taken")
    with Image.open(path) as img:
        img.load()
        if img.format != "PNG" or img.size != (WIDTH, HEIGHT):
            raise AssertionError(f"{name} is no {WIDTH}x{HEIGHT} PNG")
        return img.convert("RGB")


def centre(img, half=12):
    """The mean colour round the view's centre, where lookat aimed: the four squares between the aim
    mark's arms, so the white mark itself does not count."""
    cx, cy, inner = WIDTH // 2, HEIGHT // 2, 4
    stats = [ImageStat.Stat(img.crop((x0, y0, x0 + half - inner, y0 + half - inner))).mean
             for x0 in (cx - half, cx + inner) for y0 in (cy - half, cy + inner)]
    return tuple(sum(s[i] for s in stats) / len(stats) for i in range(3))


def brightness(rgb):
    return sum(rgb) / 3


def changed(a, b, box):
    """Mean absolute difference of two pictures over a box."""
    diff = ImageChops.difference(a.crop(box), b.crop(box))
    return sum(ImageStat.Stat(diff).mean) / 3


def check_room(shots):
    for name, step in (("room_host.png", "the guest and the third player come in with the password"),
                       ("room_wrong.png", "a wrong password is refused"),
                       ("room_kicked.png", "the kicked guest sees the kicked message"),
                       ("room_exit.png", "Exit returns the third player to the room list")):
        try:
            img = picture(shots, name)
            colours = img.getcolors(maxcolors=16)
            if colours is not None and len(colours) <= 1:
                return f"{step}: {name} is one colour"
        except AssertionError as e:
            return f"{step}: {e}"
    return None


def whitish(rgb, least):
    """Bright enough and without a hue: a white or grey face, not grass, sky or a character."""
    return brightness(rgb) >= least and max(rgb) - min(rgb) < 40


def check_game(shots):
    try:
        # The guest aimed at the nearest cube the host placed: a cube's face, not grass or sky.
        seen = centre(picture(shots, "game_guest_build.png"))
        if not whitish(seen, 110):
            return f"the guest sees the host's cubes: no cube's white or grey at the view's centre {seen}"
        # A lamp cell is black when off and white to grey when on.
        dark = centre(picture(shots, "game_host_build.png"), 6)
        lit = centre(picture(shots, "game_host_lamp.png"), 6)
        if brightness(dark) > 60 or not whitish(lit, 80):
            return f"the host sees the lamp lit: {dark} before, {lit} after the guest's toggle"
        box = (WIDTH // 2 - 200, HEIGHT // 2 - 150, WIDTH // 2 + 200, HEIGHT // 2 + 150)
        still = changed(picture(shots, "game_host_car_before.png"), picture(shots, "game_host_car_after.png"), box)
        if still < 4:
            return f"the host sees the car move: its view changed by {still:.1f} only"
        lift = changed(picture(shots, "game_host_lift_before.png"), picture(shots, "game_host_lift_after.png"), box)
        if lift < 2:
            return f"the host sees the lifted machine move: its view changed by {lift:.1f} only"
        for name in ("game_guest_drive.png", "game_late.png"):
            colours = picture(shots, name).getcolors(maxcolors=16)
            if colours is not None and len(colours) <= 1:
                return f"{name} is one colour"
    except AssertionError as e:
        return str(e)
    return None


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--scenario", choices=sorted(PLAYERS), required=True)
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--relay", required=True)
    ap.add_argument("--keep", help="copy the pictures and logs here")
    args = ap.parse_args()
    args.program, args.relay = os.path.abspath(args.program), os.path.abspath(args.relay)

    with tempfile.TemporaryDirectory(prefix="brickmor-online-play-") as tmp:
        shots = os.path.join(tmp, "shots")
        os.makedirs(shots)
        env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
        procs, problems = [], []
        with local_relay(args.relay, tmp) as online:
            try:
                for who, delay in PLAYERS[args.scenario]:
                    time.sleep(delay)
                    source = os.path.join(HERE, f"online_{args.scenario}_{who}.txt")
                    script = os.path.join(tmp, who + ".txt")
                    with open(source) as f, open(script, "w") as out:
                        out.write(f.read().replace("{shots}", shots))
                    data = os.path.join(tmp, "data-" + who)
                    os.makedirs(data)
                    # Each player's search for a free display starts at a number of its own: parallel
                    # `xvfb-run -a` runs all starting at 99 can pick one display, and one of them fails.
                    cmd = [args.xvfb_run, "-a", "-n", str(random.randint(200, 30000)),
                           "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24", args.program,
                           "--data-dir", data, "--skip-menus", *online, "--ui-script", script]
                    log = os.path.join(tmp, who + ".log")
                    procs.append((who, log, steps_of(source),
                                  subprocess.Popen(cmd, env=env, cwd=tmp, stdout=open(log, "w"), stderr=subprocess.STDOUT)))
                deadline = time.monotonic() + 280
                for who, log, steps, p in procs:
                    try:
                        rc = p.wait(timeout=max(1, deadline - time.monotonic()))
                    except subprocess.TimeoutExpired:
                        p.kill()
                        p.wait()
                        rc = "timeout"
                    if rc != 0:
                        step = failed_step(log, steps) or f"ended with {rc}"
                        problems.append(f"{who}: {step}")
            finally:
                for _, _, _, p in procs:
                    if p.poll() is None:
                        p.kill()
        if not problems:
            why = (check_room if args.scenario == "room" else check_game)(shots)
            if why:
                problems.append("pictures: " + why)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            for name in os.listdir(args.keep):
                if name.endswith((".png", ".log")):
                    os.remove(os.path.join(args.keep, name))
            for name in os.listdir(shots):
                shutil.copy(os.path.join(shots, name), args.keep)
            for name in os.listdir(tmp):
                if name.endswith(".log"):
                    shutil.copy(os.path.join(tmp, name), args.keep)
            # The programs' own logs (the console shows only warnings and errors).
            for who, _, _, _ in procs:
                log = os.path.join(tmp, "data-" + who, "brickmor.log")
                if os.path.exists(log):
                    shutil.copy(log, os.path.join(args.keep, who + "-program.log"))
        if problems:
            for line in problems:
                print("step failed: " + line, file=sys.stderr)
            for who, log, _, _ in procs:
                with open(log, errors="replace") as f:
                    tail = f.readlines()[-15:]
                print(f"--- {who}.log ends:\n" + "".join(tail), file=sys.stderr)
            return 1
    print(f"online {args.scenario} ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
