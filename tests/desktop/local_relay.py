"""The real room server on loopback for the online runners, and the arguments that point a
brickmor program at it. Used by tests/desktop/online_two_players.py and tests/play/online_play.py."""

import contextlib
import os
import re
import subprocess
import time


def _ports(log_path):
    """The UDP and HTTP ports the relay printed it listens on, once both lines are in its log."""
    with open(log_path) as log:
        text = log.read()
    udp = re.search(r"relay listening on [\d.]+:(\d+)", text)
    http = re.search(r"save endpoint on http://[\d.]+:(\d+)/", text)
    return (int(udp.group(1)), int(http.group(1))) if udp and http else None


@contextlib.contextmanager
def local_relay(relay, folder):
    """Starts brickmor-relay with its storage and log (relay.log) in `folder`, waits until it can take
    players, and yields the program arguments that reach it; stops it on the way out. The relay picks
    its own free ports: ports picked here and handed over could be taken by a runner alongside."""
    storage = os.path.join(folder, "storage")
    os.makedirs(storage, exist_ok=True)
    log_path = os.path.join(folder, "relay.log")
    with open(log_path, "w") as log:
        proc = subprocess.Popen([relay, "--address", "127.0.0.1", "--port", "0", "--storage", storage,
                                 "--http-port", "0"], stdout=log, stderr=subprocess.STDOUT)
    try:
        deadline = time.monotonic() + 30
        while (ports := _ports(log_path)) is None:
            if proc.poll() is not None or time.monotonic() > deadline:
                with open(log_path) as log:
                    raise RuntimeError("brickmor-relay did not start: " + log.read().strip())
            time.sleep(0.05)
        port, http_port = ports
        yield ["--online", "--online-address", f"127.0.0.1:{port}",
               "--online-upload", f"http://127.0.0.1:{http_port}/onlineplay/upload.php"]
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
