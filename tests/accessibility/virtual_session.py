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

from gi.repository import Gio, GLib

# For a daemon, the program or its first window to come up. A busy machine (a build beside the
# tests) was seen to take more than 15 s; each wait ends as soon as what it waits for is there.
START_LIMIT_S = 90.0
CALL_LIMIT_MS = 5000  # any one call on a bus
REGISTRY = 'org.a11y.atspi.Registry'


def wait_until(what, predicate, limit=START_LIMIT_S):
    """Polls predicate() until it gives something true, which it returns; a call that a bus
    refuses meanwhile (a program still starting, a tree changing under the walk) counts as not
    yet."""
    deadline = time.monotonic() + limit
    while True:
        try:
            result = predicate()
        except GLib.Error:
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError('gave up after %d s waiting for %s' % (limit, what))
        time.sleep(0.1)


class Session:
    def __init__(self, prefix):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.folder, 0o700)
        self.groups = []
        self.a11y = None  # a connection to the accessibility bus, once it is up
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
        # The registry, which every program announces itself to, is started on the first call
        # that names it; started here, a slow start is waited for once, not inside each
        # program's own call with a time limit of its own.
        session = self.connect(self.env['DBUS_SESSION_BUS_ADDRESS'])
        address = session.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus', 'GetAddress',
                                    None, GLib.VariantType('(s)'), Gio.DBusCallFlags.NONE,
                                    CALL_LIMIT_MS, None).unpack()[0]
        self.a11y = self.connect(address)
        self.a11y.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus',
                            'org.freedesktop.DBus', 'StartServiceByName',
                            GLib.Variant('(su)', (REGISTRY, 0)), GLib.VariantType('(u)'),
                            Gio.DBusCallFlags.NONE, int(START_LIMIT_S * 1000), None)

    @staticmethod
    def connect(address):
        return Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def applications(self):
        """The names of the programs that have announced themselves on the accessibility bus,
        asked of the registry itself (a client library may answer from a cache)."""
        def call(name, path, interface, method, arguments, answer):
            return self.a11y.call_sync(name, path, interface, method, arguments,
                                       GLib.VariantType(answer), Gio.DBusCallFlags.NONE,
                                       CALL_LIMIT_MS, None).unpack()[0]
        names = []
        for name, path in call(REGISTRY, '/org/a11y/atspi/accessible/root',
                               'org.a11y.atspi.Accessible', 'GetChildren', None, '(a(so))'):
            names.append(call(name, path, 'org.freedesktop.DBus.Properties', 'Get',
                              GLib.Variant('(ss)', ('org.a11y.atspi.Accessible', 'Name')), '(v)'))
        return names

    def wait_for_application(self, name):
        """Waits for the program to announce itself to the registry."""
        wait_until('%s to register on the accessibility bus' % name,
                   lambda: name in self.applications())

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
        timer = threading.Timer(START_LIMIT_S, lambda: process.kill())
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
        def owned():
            try:
                return 'boolean true' in subprocess.run(
                    ['dbus-send', '--session', '--print-reply', '--reply-timeout=2000',
                     '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus',
                     'org.freedesktop.DBus.NameHasOwner', 'string:' + name],
                    env=self.env, capture_output=True, text=True, timeout=10).stdout
            except subprocess.TimeoutExpired:
                return False
        wait_until(name + ' on the session bus', owned)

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

