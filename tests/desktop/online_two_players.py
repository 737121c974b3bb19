"""Two desktop programs play online through the real relay, each under its own Xvfb and driven by a
--ui-script: A creates a room with a password, B finds it, types the password and joins, both chat,
A starts and both reach the game, where they chat again. The screenshots of B's room list, both room
panels with the chat and both games with the chat overlay must be PNGs of the window's size that are
not one colour."""
import argparse
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from local_relay import local_relay  # noqa: E402
import under_xvfb  # noqa: E402

WIDTH, HEIGHT = 1280, 720

# Each side waits for the other's line before it answers, so both room chats and both overlays hold
# both lines when the pictures are taken. The overlay keeps a line 10 s: the game's replies come fast.
A_SCRIPT = """
wait modeChoice 60
click OnlinePlayButton
wait NicknameField
clear NicknameField
type NicknameField Alice
click NextButton
wait onlineplayListOfRooms 90
click CreateButton
wait GameNameField
type GameNameField Room1
click UsePasswordToggle
type PasswordField pw123
click SelectSaveButton
wait SaveRow 30
click SaveRow
wait CreateGameButton
click CreateGameButton
wait onlineplayRoomPanel 90
waittext PlayersContent Bob 60
waittext RoomChatMessages hello from B 30
type RoomChatInput hello from A
click RoomChatSend
waittext RoomChatMessages hello from A 30
frames 10
screenshot {shots}/a_room.png
click StartButton
wait GameChatToggle 60
click GameChatToggle
type GameChatInput good game
click GameChatSend
click GameChatToggle
waittext OverlayChatText well played 30
frames 10
screenshot {shots}/a_game.png
sleep 3
quit
"""

B_SCRIPT = """
wait modeChoice 60
click OnlinePlayButton
wait NicknameField
clear NicknameField
type NicknameField Bob
click NextButton
wait onlineplayListOfRooms 90
waittext RoomsScrollView Room1 60
frames 10
screenshot {shots}/b_list.png
click RoomRow
click JoinButton
wait AskPassField 30
type AskPassField pw123
click AskPassJoin
wait onlineplayRoomPanel 90
type RoomChatInput hello from B
click RoomChatSend
waittext RoomChatMessages hello from A 30
frames 10
screenshot {shots}/b_room.png
wait GameChatToggle 60
waittext OverlayChatText good game 30
click GameChatToggle
type GameChatInput well played
click GameChatSend
click GameChatToggle
waittext OverlayChatText well played 30
frames 10
screenshot {shots}/b_game.png
quit
"""


def check_png(path):
    if not os.path.exists(path):
        return "missing"
    with Image.open(path) as img:
        img.load()
        if img.format != "PNG":
            return "not a PNG"
        if img.size != (WIDTH, HEIGHT):
            return f"size {img.size}"
        colours = img.convert("RGB").getcolors(maxcolors=16)
        if colours is not None and len(colours) <= 1:
            return "one colour"
    return None


def play_once(args, tmp, shots):
    """One session: the relay and both programs. Whether one failed, and what the programs said."""
    procs = []
    failed = False
    with local_relay(args.relay, tmp) as online:
        try:
            for who, script in (("a", A_SCRIPT), ("b", B_SCRIPT)):
                data = os.path.join(tmp, "data-" + who)
                os.makedirs(data)
                with open(os.path.join(data, "prefs.json"), "w") as f:
                    f.write('{"rs_onlineplay": 1}')
                if who == "a":
                    with open(args.save, "rb") as src, gzip.open(os.path.join(data, "Demo_5_bms.txt"), "wb") as dst:
                        dst.write(src.read())
                script_path = os.path.join(tmp, who + ".txt")
                with open(script_path, "w") as f:
                    f.write(script.format(shots=shots))
                cmd = under_xvfb.command(args.xvfb_run, [args.program, "--data-dir", data, "--skip-menus", *online,
                                                         "--ui-script", script_path], (WIDTH, HEIGHT))
                log = open(os.path.join(tmp, who + ".log"), "w")
                procs.append((who, subprocess.Popen(cmd, env=under_xvfb.trial_env(), cwd=tmp, stdout=log,
                                                    stderr=subprocess.STDOUT)))
                time.sleep(1.0)
            for who, p in procs:
                try:
                    rc = p.wait(timeout=150)
                except subprocess.TimeoutExpired:
                    p.kill()
                    rc = "timeout"
                if rc != 0:
                    failed = True
                    print(f"brickmor {who} ended with {rc}; its log ends:", file=sys.stderr)
                    with open(os.path.join(tmp, who + ".log")) as f:
                        print("".join(f.readlines()[-40:]), file=sys.stderr)
        finally:
            for _, p in procs:
                if p.poll() is None:
                    p.kill()
    said = ""
    for who, _ in procs:
        with open(os.path.join(tmp, who + ".log"), errors="replace") as f:
            said += f.read()
    return failed, said


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--relay", required=True)
    ap.add_argument("--save", required=True, help="a level save as JSON, given to A")
    ap.add_argument("--keep", help="copy the screenshots here")
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="brickmor-online-") as top:
        # Each try in a fresh folder; another only when a program found no X server.
        for attempt in range(under_xvfb.TRIES):
            tmp = os.path.join(top, f"try-{attempt}")
            shots = os.path.join(tmp, "shots")
            os.makedirs(shots)
            failed, said = play_once(args, tmp, shots)
            if not failed or not under_xvfb.no_server(said) or attempt == under_xvfb.TRIES - 1:
                break
            under_xvfb.wait_before_retry(attempt)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            # A picture this run did not take must not be mistaken for one it did.
            for name in os.listdir(args.keep):
                if name.endswith((".png", ".log")):
                    os.remove(os.path.join(args.keep, name))
            for name in os.listdir(shots):
                shutil.copy(os.path.join(shots, name), args.keep)
            for name in ("a.log", "b.log", "relay.log"):
                if os.path.exists(os.path.join(tmp, name)):
                    shutil.copy(os.path.join(tmp, name), args.keep)
        problems = {}
        pictures = ["b_list.png", "a_room.png", "b_room.png", "a_game.png", "b_game.png"]
        for name in pictures:
            why = check_png(os.path.join(shots, name))
            if why:
                problems[name] = why
        if problems or failed:
            print("pictures:", problems or "all fine", file=sys.stderr)
            return 1
    print("two players online ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
