"""The session's sound server (PulseAudio, or PipeWire with pipewire-pulse)
with its null sink, stopped and started again at will, and Recording, what
the sink plays, recorded from its monitor."""

import contextlib
import os
import re
import signal
import subprocess

from .processes import _die_with_test
from .waiting import wait_for

# PipeWire's null sink, in the daemon's own configuration: a sink that
# drives its own clock, for a machine without sound hardware.
PIPEWIRE_NULL_SINK = """context.objects = [
    { factory = adapter
      args = {
          factory.name = support.null-audio-sink
          node.name = nullsink
          node.description = nullsink
          media.class = Audio/Sink
          audio.position = [ FL FR ]
          monitor.channel-volumes = true
          node.driver = true
      }
    }
]
"""


class SoundServer:
    """The Session's sound server; self.sound_server names which."""

    def _start_sound_server(self):
        """PulseAudio, or PipeWire with its server for PulseAudio's clients
        (pipewire-pulse) and its session manager (wireplumber), either with
        the null sink "nullsink" as the default; its clients find it by
        PULSE_SERVER and start no server of their own."""
        client_conf = os.path.join(self.tmp, "pulse-client.conf")
        with open(client_conf, "w") as f:
            f.write("autospawn = no\n")
        self.env["PULSE_CLIENTCONFIG"] = client_conf
        if self.sound_server == "pipewire":
            # pipewire-pulse listens in the runtime folder; the sink is the
            # PipeWire daemon's, so that it outlives a restart of pipewire-pulse.
            self.pulse_socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "pulse", "native")
            drop_ins = os.path.join(self.env["XDG_CONFIG_HOME"], "pipewire", "pipewire.conf.d")
            os.makedirs(drop_ins)
            with open(os.path.join(drop_ins, "nullsink.conf"), "w") as f:
                f.write(PIPEWIRE_NULL_SINK)
            self.pipewire = self._spawn("pipewire", ["pipewire"])
            wait_for("the PipeWire daemon", lambda: os.path.exists(
                os.path.join(self.env["XDG_RUNTIME_DIR"], "pipewire-0")), timeout=30, interval=0.1)
            self.wireplumber = self._spawn("wireplumber", ["wireplumber"])
        else:
            self.pulse_socket = os.path.join(self.tmp, "pulse-native")
        self.env["PULSE_SERVER"] = "unix:" + self.pulse_socket
        self.start_sound_server()

    def start_sound_server(self):
        """Starts the server that PulseAudio's clients speak to, and waits
        until its null sink is the default."""
        if self.sound_server == "pipewire":
            self.pulse = self._spawn("pipewire-pulse", ["pipewire-pulse"])
        else:
            self.pulse = self._spawn("pulseaudio", [
                "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                "--disable-shm=yes", "--log-target=stderr",
                "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % self.pulse_socket,
                "-L", "module-null-sink sink_name=nullsink"])
        wait_for("the null sink", lambda: b"nullsink" in self.run(
            ["pactl", "list", "short", "sinks"], check=False, timeout=10).stdout,
                 timeout=30, interval=0.1)
        # PipeWire's session manager may not yet keep the default: ask again.
        wait_for("the null sink as the default", lambda: self.run(
            ["pactl", "set-default-sink", "nullsink"], check=False, timeout=10).returncode == 0
                 and b"Default Sink: nullsink\n" in self.run(["pactl", "info"], timeout=10).stdout,
                 timeout=30, interval=0.1)

    def stop_sound_server(self):
        """Kills the server that PulseAudio's clients speak to, as a crash
        would, and removes its socket."""
        self.pulse.kill()
        self.pulse.wait()
        self.processes.remove(self.pulse)
        with contextlib.suppress(FileNotFoundError):
            os.remove(self.pulse_socket)

    def sound_server_running(self):
        return self.pulse.poll() is None

    def record(self, name):
        return Recording(self, self.temp_path(name))


class Recording:
    """What the null sink plays, recorded from its monitor."""

    RATE = 44100
    CHANNELS = 2

    def __init__(self, session, path):
        self.session = session
        self.path = path

    def __enter__(self):
        self.out = open(self.path, "wb")
        self.process = subprocess.Popen(
            ["pacat", "--record", "--device=nullsink.monitor", "--raw", "--format=s16le",
             "--rate=%d" % self.RATE, "--channels=%d" % self.CHANNELS, "--latency-msec=20"],
            env=self.session.env, stdout=self.out, stderr=subprocess.DEVNULL,
            stdin=subprocess.DEVNULL, preexec_fn=_die_with_test)
        self.session.processes.append(self.process)
        # The monitor streams zeros while nothing plays: data means it runs.
        wait_for("the recording to start", lambda: os.path.getsize(self.path) > 4 * self.RATE // 10,
                 timeout=15)
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.out.close()

    def seconds(self):
        return os.path.getsize(self.path) / (2 * self.CHANNELS * self.RATE)

    def maximum_amplitude(self):
        """sox's maximum amplitude of the recording, 0 (silence) to 1."""
        result = self.session.run(["sox", "-t", "raw", "-r", str(self.RATE), "-e", "signed-integer",
                                   "-b", "16", "-c", str(self.CHANNELS), self.path, "-n", "stat"])
        match = re.search(r"Maximum amplitude:\s*(-?[\d.]+)", result.stderr.decode())
        return float(match.group(1))
