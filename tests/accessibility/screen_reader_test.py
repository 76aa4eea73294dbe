#!/usr/bin/python3
"""Purlex as a screen reader meets it: the real program on a virtual X display, read and worked
over the real accessibility bus. The script starts its own display, session bus and accessibility
bus, in a runtime folder and home of its own, puts a time limit on every call, and stops them all.

Usage: screen_reader_test.py PROGRAM
"""

import os
import shutil
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

from gi.repository import GLib

CALL_LIMIT_MS = 5000  # any one call on the bus
COMMAND_LIMIT_S = 2.0  # a menu command must hand control back this fast
WAIT_LIMIT_S = 15.0  # for a window to appear or go
WHOLE_LIMIT_S = 150.0  # for the whole script, whatever hangs


class Desktop:
    """Xvfb, a session bus, the accessibility bus and the program, each in a process group of
    its own so that stopping it also stops what it started."""

    def __init__(self, program):
        self.folder = tempfile.mkdtemp(prefix='purlex-a11y-')
        os.chmod(self.folder, 0o700)
        self.groups = []
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ('DISPLAY', 'WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS',
                                   'AT_SPI_BUS_ADDRESS', 'SESSION_MANAGER')}
        # Nothing the program or its file dialog writes may reach the real home.
        for name, sub in (('XDG_RUNTIME_DIR', 'runtime'), ('HOME', 'home'),
                          ('XDG_CONFIG_HOME', 'config'), ('XDG_DATA_HOME', 'data'),
                          ('XDG_CACHE_HOME', 'cache'), ('XDG_STATE_HOME', 'state')):
            path = os.path.join(self.folder, sub)
            os.mkdir(path, 0o700)
            self.env[name] = path
        self.env['DISPLAY'] = ':' + self._start_reading(
            ['Xvfb', '-displayfd', '{fd}', '-screen', '0', '800x600x24', '-nolisten', 'tcp'])
        self.env['DBUS_SESSION_BUS_ADDRESS'] = self._start_reading(
            ['dbus-daemon', '--session', '--nofork', '--print-address={fd}'])
        self._start(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately', '--a11y=1'])
        # A program that asks for the accessibility bus before the launcher has taken its name
        # would have the session bus start a second launcher of its own.
        self._wait_for_name('org.a11y.Bus')
        self.program = self._start([program], QT_QPA_PLATFORM='xcb',
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', LC_ALL='C.UTF-8')

    def _log(self):
        return open(os.path.join(self.folder, 'log'), 'ab')

    def _start(self, command, **extra):
        with self._log() as log:
            process = subprocess.Popen(command, env=dict(self.env, **extra), stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=log, start_new_session=True)
        self.groups.append(process)
        return process

    def _start_reading(self, command):
        """Starts a daemon that writes one line (its address) to a descriptor, and reads it."""
        read_end, write_end = os.pipe()
        command = [part.replace('{fd}', str(write_end)) for part in command]
        with self._log() as log:
            process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=log, pass_fds=(write_end,), start_new_session=True)
        self.groups.append(process)
        os.close(write_end)
        line = b''
        while not line.endswith(b'\n'):
            chunk = os.read(read_end, 512)
            if not chunk:
                raise RuntimeError(command[0] + ' did not start')
            line += chunk
        os.close(read_end)
        return line.decode().strip()

    def _wait_for_name(self, name):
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
        for process in reversed(self.groups):
            try:
                os.killpg(process.pid, signal.SIGKILL if process is self.program else signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in self.groups:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
        shutil.rmtree(self.folder, ignore_errors=True)

    def log_text(self):
        with open(os.path.join(self.folder, 'log'), 'rb') as log:
            return log.read().decode(errors='replace')


checked = []
failures = []


def check(condition, what):
    print(('PASS   ' if condition else 'FAIL!  ') + what, flush=True)
    checked.append(what)
    if not condition:
        failures.append(what)
    return condition


def wait_for(what, predicate, limit=WAIT_LIMIT_S):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        try:
            result = predicate()
        except GLib.Error:
            result = None  # the tree changed under the walk (a dialog filling in): look again
        if result:
            return result
        time.sleep(0.1)
    raise TimeoutError('gave up waiting for ' + what)


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def find(node, role, name=None):
    for child in descendants(node):
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
    return None


def showing(pyatspi, node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def top_level(pyatspi, app, roles, name=None):
    """A showing top-level window of the program."""
    for window in app:
        if window is not None and window.getRoleName() in roles and showing(pyatspi, window) \
                and (name is None or window.name == name):
            return window
    return None


def invoke(node):
    """Runs the node's first action and returns how long the call took to come back."""
    start = time.monotonic()
    node.queryAction().doAction(0)
    return time.monotonic() - start


def run(pyatspi, desktop):
    app = wait_for('the program on the accessibility bus', lambda: next(
        (a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == 'purlex'), None))
    main = wait_for('the main window', lambda: top_level(pyatspi, app, ('frame',), 'Purlex'))

    # Every control has a role and a name; only containers and separators go unnamed.
    unnamed_roles = {'filler', 'panel', 'menu bar', 'popup menu', 'separator'}
    nodes = list(descendants(main))
    lacking = ['%s %r' % (node.getRoleName(), node.name) for node in nodes
               if node.getRoleName() in ('unknown', 'invalid')
               or (node.getRoleName() not in unnamed_roles and not node.name)]
    check(len(nodes) > 10 and not lacking,
          'every control has a role and a name (%d nodes)%s' % (
              len(nodes), '; lacking: ' + ', '.join(lacking) if lacking else ''))

    text = find(main, 'text', 'Money')
    bar = find(main, 'scroll bar', 'Money')
    check(text is not None and bar is not None, 'a text and a scroll bar named "Money"')
    label = find(main, 'label', 'Money:')
    labels = [relation.getTarget(i) for relation in text.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for i in range(relation.getNTargets())]
    check(label is not None and [(t.getRoleName(), t.name) for t in labels] == [('label', 'Money:')],
          'the text is labelled by "Money:"')
    value = bar.queryValue()
    check((value.minimumValue, value.maximumValue) == (0, 9999), 'the scroll bar runs 0 to 9999')
    check(re.search(r'\b1\b', bar.description) and re.search(r'\b10\b', bar.description),
          'the scroll bar tells its steps: %r' % bar.description)
    picture = find(main, 'image')
    check(picture is not None and bool(picture.description),
          'the main picture has a description')

    value.currentValue = 1234
    check(wait_for('the text to follow', lambda: text.queryText().getText(0, -1) == '1234', 3),
          'setting the value to 1234 makes the text read "1234"')
    text.queryEditableText().setTextContents('4321')
    check(wait_for('the bar to follow', lambda: bar.queryValue().currentValue == 4321, 3),
          'setting the text to "4321" moves the value')

    items = {name: find(main, 'menu item', name) for name in ('Open', 'Save', 'Exit', 'About')}
    for name, item in items.items():
        check(item is not None and item.queryAction().nActions > 0, '%s has an action' % name)

    # Open: the file dialog is modal, and the call must not wait on it.
    took = invoke(items['Open'])
    check(took < COMMAND_LIMIT_S, 'invoking Open returns at once (%.2f s)' % took)
    dialog = wait_for('the file dialog', lambda: top_level(pyatspi, app, ('dialog', 'file chooser')))
    check(True, 'the file dialog shows')
    # The dialog blocks the main window for the mouse and keys, and so for a screen reader too.
    invoke(items['Open'])
    invoke(items['Save'])
    time.sleep(0.5)
    windows = [w.getRoleName() for w in app if w is not None and showing(pyatspi, w)]
    check(sorted(windows) == sorted(['frame', dialog.getRoleName()]),
          'the menu takes no commands while the dialog is open: %s' % windows)
    invoke(wait_for('its Cancel button', lambda: find(dialog, 'push button', 'Cancel')))
    wait_for('the file dialog to close', lambda: not top_level(pyatspi, app, ('dialog', 'file chooser')))

    # Save with nothing opened tells so in a modal message box, which must not hold the call.
    took = invoke(items['Save'])
    check(took < COMMAND_LIMIT_S, 'invoking Save returns at once (%.2f s)' % took)
    box = wait_for('the message', lambda: top_level(pyatspi, app, ('dialog', 'alert')))
    invoke(wait_for('its OK button', lambda: find(box, 'push button', 'OK')))
    wait_for('the message to close', lambda: not top_level(pyatspi, app, ('dialog', 'alert')))

    took = invoke(items['About'])
    check(took < COMMAND_LIMIT_S, 'invoking About returns at once (%.2f s)' % took)
    about = wait_for('the About window',
                     lambda: top_level(pyatspi, app, ('dialog', 'frame'), 'About Purlex'))
    check(True, 'the About window shows')
    picture = wait_for('its picture', lambda: find(about, 'image'))
    check(picture is not None and bool(picture.description),
          'the About picture has a description: %r' % (picture.description if picture else None))
    invoke(wait_for('its OK button', lambda: find(about, 'push button', 'OK')))
    check(wait_for('the About window to close', lambda: not top_level(
        pyatspi, app, ('dialog', 'frame'), 'About Purlex')), 'OK closes the About window')

    took = invoke(items['Exit'])
    check(took < COMMAND_LIMIT_S, 'invoking Exit returns at once (%.2f s)' % took)
    try:
        code = desktop.program.wait(timeout=WAIT_LIMIT_S)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, 'Exit ends the program cleanly (exit code %s)' % code)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    desktop = Desktop(os.path.abspath(sys.argv[1]))

    def give_up():
        print('FAIL!  the whole test took longer than %d s' % WHOLE_LIMIT_S, flush=True)
        desktop.stop()
        os._exit(1)

    # Stopped from outside (a time-out, a cancelled run), it still stops all it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    watchdog = threading.Timer(WHOLE_LIMIT_S, give_up)
    watchdog.daemon = True
    watchdog.start()
    try:
        # The client library reads the bus addresses from the environment when it is loaded.
        os.environ.clear()
        os.environ.update(desktop.env)
        import pyatspi
        pyatspi.setTimeout(CALL_LIMIT_MS, CALL_LIMIT_MS * 3)
        run(pyatspi, desktop)
    except Exception as error:  # a hang that timed out, or a call the bus refused
        check(False, '%s: %s' % (type(error).__name__, error))
    finally:
        watchdog.cancel()
        log = desktop.log_text()
        desktop.stop()
    if failures:
        print('--- what the program and the buses said ---\n' + log)
    print('%d passed, %d failed' % (len(checked) - len(failures), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
