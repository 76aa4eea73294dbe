"""A desktop session of the tests' own: a virtual X display, a session bus and the accessibility
bus, in a runtime folder and home of its own, so nothing reaches the real user's. Every process
runs in a process group of its own, so that stopping it also stops what it started."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

WAIT_LIMIT_S = 15.0  # for a daemon to come up


class Session:
    def __init__(self, prefix):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.folder, 0o700)
        self.groups = []
        self.killed = []  # stopped at once: what is under test may ignore a polite request
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ('DISPLAY', 'WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS',
                                   'AT_SPI_BUS_ADDRESS', 'SESSION_MANAGER', 'SPEECHD_ADDRESS')}
        for name, sub in (('XDG_RUNTIME_DIR', 'runtime'), ('HOME', 'home'),
                          ('XDG_CONFIG_HOME', 'config'), ('XDG_DATA_HOME', 'data'),
                          ('XDG_CACHE_HOME', 'cache'), ('XDG_STATE_HOME', 'state')):
            self.env[name] = self.path(sub)
            os.mkdir(self.env[name], 0o700)
        # Settings live in memory only, never in a settings database on disk.
        self.env['GSETTINGS_BACKEND'] = 'memory'

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def start_desktop(self):
        """The display, the session bus and the accessibility bus."""
        self.env['DISPLAY'] = ':' + self.start_reading(
            ['Xvfb', '-displayfd', '{fd}', '-screen', '0', '800x600x24', '-nolisten', 'tcp'])
        self.env['DBUS_SESSION_BUS_ADDRESS'] = self.start_reading(
            ['dbus-daemon', '--session', '--nofork', '--print-address={fd}'])
        self.start(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately', '--a11y=1'])
        # A program that asks for the accessibility bus before the launcher has taken its name
        # would have the session bus start a second launcher of its own.
        self.wait_for_name('org.a11y.Bus')

    def log(self):
        return open(self.path('log'), 'ab')

    def start(self, command, kill=False, **extra):
        with self.log() as log:
            process = subprocess.Popen(command, env=dict(self.env, **extra), stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=log, start_new_session=True)
        self.groups.append(process)
        if kill:
            self.killed.append(process)
        return process

    def start_reading(self, command):
        """Starts a daemon that writes one line (its address) to a descriptor, and reads it."""
        read_end, write_end = os.pipe()
        command = [part.replace('{fd}', str(write_end)) for part in command]
        with self.log() as log:
            process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=log, pass_fds=(write_end,), start_new_session=True)
        self.groups.append(process)
        os.close(write_end)
        # A daemon that hangs before writing would hold the read for ever.
        timer = threading.Timer(WAIT_LIMIT_S, lambda: process.kill())
        timer.start()
        try:
            line = b''
            while not line.endswith(b'\n'):
                chunk = os.read(read_end, 512)
                if not chunk:
                    raise RuntimeError(command[0] + ' did not start')
                line += chunk
        finally:
            timer.cancel()
            os.close(read_end)
        return line.decode().strip()

    def wait_for_name(self, name):
        deadline = time.monotonic() + WAIT_LIMIT_S
        while time.monotonic() < deadline:
            answer = subprocess.run(
                ['dbus-send', '--session', '--print-reply', '--reply-timeout=2000',
                 '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus',
                 'org.freedesktop.DBus.NameHasOwner', 'string:' + name],
                env=self.env, capture_output=True, text=True, timeout=5)
            if 'boolean true' in answer.stdout:
                return
            time.sleep(0.1)
        raise RuntimeError(name + ' did not appear on the session bus')

    def stop(self):
        """Stops every process group, last started first."""
        for process in reversed(self.groups):
            try:
                os.killpg(process.pid, signal.SIGKILL if process in self.killed else signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in self.groups:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
            try:  # what it started may outlive it
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.folder, ignore_errors=True)

    def log_text(self):
        with open(self.path('log'), 'rb') as log:
            return log.read().decode(errors='replace')


class Checks:
    """Prints each check as it is made and remembers the ones that failed."""

    def __init__(self):
        self.failures = []

    def check(self, condition, what):
        print(('PASS   ' if condition else 'FAIL!  ') + what, flush=True)
        if not condition:
            self.failures.append(what)
        return condition

    @staticmethod
    def note(what):
        print('       ' + what, flush=True)


def run_guarded(session, limit_s, body, checks):
    """Runs body() with a limit on the whole, and stops the session whatever happens: a failure,
    a hang, or a SIGTERM from outside (a time-out, a cancelled run)."""

    def give_up():
        print('FAIL!  the whole test took longer than %d s' % limit_s, flush=True)
        print('--- what the programs said ---\n' + session.log_text(), flush=True)
        session.stop()
        os._exit(1)

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    watchdog = threading.Timer(limit_s, give_up)
    watchdog.daemon = True
    watchdog.start()
    try:
        body()
    except Exception as error:  # a wait that timed out, or a call the bus refused
        checks.check(False, '%s: %s' % (type(error).__name__, error))
    finally:
        watchdog.cancel()
        log = session.log_text()
        session.stop()
    if checks.failures:
        print('--- what the programs said ---\n' + log)
    return not checks.failures

