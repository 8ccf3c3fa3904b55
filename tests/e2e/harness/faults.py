"""Servers that fail their clients on purpose: SilentServer takes
connections and never answers (or turns each away), as a hung sound server
or bus daemon does."""

import socket
import struct
import threading


class SilentServer:
    """A server's socket that accepts connections and never answers, as a
    hung sound server or bus daemon does: a local socket at path, or with
    path None a TCP port on 127.0.0.1 (self.port). With closing, it closes
    each connection at once, with a reset, as a daemon that turns every
    client away."""

    def __init__(self, path, closing=False):
        if path is None:
            self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            self.listener.bind(("127.0.0.1", 0))
            self.port = self.listener.getsockname()[1]
        else:
            self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self.listener.bind(path)
        self.resets = closing
        self.listener.listen(16)
        self.listener.settimeout(0.2)
        self.clients = []
        self.accepted = threading.Event()
        self.closing = False
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while not self.closing:
            try:
                client, _ = self.listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            if self.resets:
                client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                client.close()
            else:
                self.clients.append(client)
            self.accepted.set()

    def close(self):
        self.closing = True
        self.thread.join()
        self.listener.close()
        for client in self.clients:
            client.close()
