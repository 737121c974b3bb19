"""The real room server on loopback for the online runners, and the arguments that point a
brickmor program at it. Used by tests/desktop/online_two_players.py and tests/play/online_play.py."""

import contextlib
import os
import socket
import subprocess
import time


def free_port(kind):
    with socket.socket(socket.AF_INET, kind) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextlib.contextmanager
def local_relay(relay, folder):
    """Starts brickmor-relay with its storage and log (relay.log) in `folder`, waits until it can take
    players, and yields the program arguments that reach it; stops it on the way out."""
    storage = os.path.join(folder, "storage")
    os.makedirs(storage, exist_ok=True)
    port, http_port = free_port(socket.SOCK_DGRAM), free_port(socket.SOCK_STREAM)
    with open(os.path.join(folder, "relay.log"), "w") as log:
        proc = subprocess.Popen([relay, "--address", "127.0.0.1", "--port", str(port), "--storage", storage,
                                 "--http-port", str(http_port)], stdout=log, stderr=subprocess.STDOUT)
    try:
        time.sleep(0.5)
        yield ["--online", "--online-address", f"127.0.0.1:{port}",
               "--online-upload", f"http://127.0.0.1:{http_port}/onlineplay/upload.php"]
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
