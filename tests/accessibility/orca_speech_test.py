#!/usr/bin/python3
"""Purlex as a blind user hears it: the real Orca screen reader reads the real program, worked by
real keys on a virtual X display. The script starts its own display, window manager, session bus,
accessibility bus and speech server (speaking into ALSA's null device), in a home of its own, and
stops them all. What Orca says is read from its debug log.

Usage: orca_speech_test.py PROGRAM
"""

import json
import os
import re
import subprocess
import sys
import time

from virtual_session import START_LIMIT_S, Checks, Session, run_guarded

# For Orca to say what a key brings: a step ends as soon as Orca has said its last phrase, but a
# busy machine (a build beside the tests) was seen to take more than 6 s.
SPEECH_LIMIT_S = 30.0
QUIET_S = 1.0  # with nothing more said for this long, a step is over
WHOLE_LIMIT_S = 240.0  # for the whole script, whatever hangs

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?(?:\{.*\})?$")
PASSED_ON = "^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT: '%s'"  # Orca has looked at a key press

checks = Checks()


class Orca:
    def __init__(self, session):
        self.session = session
        self.log = session.path('orca.log')
        self.heard = 0  # phrases already handed out

    def start(self):
        session = self.session
        speechd = session.path('speechd')
        os.makedirs(os.path.join(speechd, 'modules'))
        with open(os.path.join(speechd, 'speechd.conf'), 'w') as conf:
            conf.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       'DefaultModule espeak-ng\n')
        with open(os.path.join(speechd, 'modules', 'espeak-ng.conf'), 'w'):
            pass
        socket = session.path('runtime', 'speechd.sock')
        session.start(['speech-dispatcher', '--run-single', '--timeout', '0', '--config-dir', speechd,
                       '--communication-method', 'unix_socket', '--socket-path', socket,
                       '--log-dir', speechd])
        session.env['SPEECHD_ADDRESS'] = 'unix_socket:' + socket
        # Keys are not echoed, so that each step hears only what the program says.
        prefs = session.path('data', 'orca')
        os.makedirs(prefs)
        with open(os.path.join(prefs, 'user-settings.conf'), 'w') as conf:
            json.dump({'general': {'enableKeyEcho': False},
                       'profiles': {'default': {'profile': ['Default', 'default']}},
                       'pronunciations': {}, 'keybindings': {}}, conf)
        # Orca runs this at start; its debug log would otherwise reach the disk in large blocks.
        with open(os.path.join(prefs, 'orca-customizations.py'), 'w') as customizations:
            customizations.write('import orca.debug\n'
                                 'orca.debug.debugFile.reconfigure(line_buffering=True)\n')
        # Orca will not start while any other Orca of the same user runs anywhere on the machine
        # (it asks pgrep), though one on another session's bus is no concern of this one.
        shims = session.path('bin')
        os.mkdir(shims)
        with open(os.path.join(shims, 'pgrep'), 'w') as pgrep:
            pgrep.write('#!/bin/sh\nexit 1\n')
        os.chmod(os.path.join(shims, 'pgrep'), 0o755)
        session.start(['orca', '--debug-file', self.log],
                      PATH=shims + os.pathsep + session.env.get('PATH', os.defpath))
        self.wait_for('Orca to start', r'Screen reader on')

    def spoken(self):
        try:
            with open(self.log, encoding='utf-8', errors='replace') as log:
                lines = log.read().splitlines()
        except FileNotFoundError:
            return []
        said = []
        for line in lines:
            found = SPOKEN.search(line)
            if found:
                said.append(found.group(1))
        return said

    def passed_on(self, key):
        """How many presses of the key Orca has looked at and handed back."""
        try:
            with open(self.log, encoding='utf-8', errors='replace') as log:
                return log.read().count(PASSED_ON % key)
        except FileNotFoundError:
            return 0

    def hear(self, heard, limit=SPEECH_LIMIT_S, ends=False):
        """Waits until what Orca has said since the last call reads as `heard`, or with `ends`
        ends so (or for the time limit), and then for a while in which it says nothing more;
        returns all it said."""
        deadline = time.monotonic() + limit
        said = self.spoken()
        while not reads_as(said[self.heard:], heard, ends) and time.monotonic() < deadline:
            time.sleep(0.1)
            said = self.spoken()
        while True:
            time.sleep(QUIET_S)
            more = self.spoken()
            if len(more) == len(said):
                break
            said = more
        new, self.heard = said[self.heard:], len(said)
        return new

    def wait_for(self, what, heard):
        said = self.hear(heard, START_LIMIT_S, ends=True)
        if not reads_as(said, heard, ends=True):
            raise TimeoutError('Orca did not say %r for %s; it said %r' % (heard, what, said))


def reads_as(said, heard, ends=False):
    """Whether the phrases read as `heard`, a regular expression for all of them, said one after
    the other: the program's names, roles, values and their order, each once and whole. What
    each Orca release words its own way is left to it: whether a phrase ends in a full stop, how
    phrases are split ("Open Ctrl+O." or "Open." "Ctrl+O."), and the words for a role ("push
    button" or "button")."""
    spoken = ' '.join(phrase[:-1] if phrase.endswith('.') else phrase for phrase in said)
    heard = heard.replace('push button', '(?:push )?button')
    return re.fullmatch(('.*' if ends else '') + heard, spoken) is not None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    session = Session('purlex-orca-')
    session.env.update(LC_ALL='C.UTF-8', LANG='C.UTF-8')
    orca = Orca(session)

    def keys(*names):
        subprocess.run(['xdotool', 'key', '--delay', '100', *names], env=session.env, check=True,
                       timeout=10)

    def alt_and(letter):
        """Alt held, then the letter. The program holds each key it gets until Orca has looked
        at it, but acts on Alt and a letter at once; were Alt still held back when the letter
        opens a menu, Alt would reach that menu and close it. So the letter goes once Orca has
        handed Alt back, as it does when a person's fingers are slower than Orca."""
        seen = orca.passed_on('Alt_L')
        subprocess.run(['xdotool', 'keydown', 'alt'], env=session.env, check=True, timeout=10)
        deadline = time.monotonic() + SPEECH_LIMIT_S
        while orca.passed_on('Alt_L') == seen:
            if time.monotonic() > deadline:
                raise TimeoutError('Orca did not hand Alt back')
            time.sleep(0.05)
        keys(letter)
        subprocess.run(['xdotool', 'keyup', 'alt'], env=session.env, check=True, timeout=10)

    def step(what, send, heard):
        """`heard`: all that Orca says, as reads_as() takes it."""
        send()
        said = orca.hear(heard)
        checks.check(reads_as(said, heard), '%s: Orca says %r' % (what, said))

    # The keyboard back in the box, which holds 52 all along.
    back = r'Night scene image Money: text 52 selected'

    def body():
        session.start_desktop()
        session.start(['openbox'])  # gives the program's windows the keyboard
        orca.start()
        session.start([os.path.abspath(sys.argv[1])], kill=True, QT_QPA_PLATFORM='xcb')
        # The program announces itself to the registry, then Orca speaks its window: each is
        # waited for as long as a busy machine takes, and no longer.
        session.wait_for_application('purlex')
        orca.wait_for('the program to start', r'Money: text')
        typed = orca.passed_on('2')
        keys('4', '2')
        deadline = time.monotonic() + SPEECH_LIMIT_S
        while orca.passed_on('2') == typed:
            if time.monotonic() > deadline:
                raise TimeoutError('Orca did not look at the 2 typed')
            time.sleep(0.05)
        orca.hear(r'.*')  # what Orca echoes of the typing, until it falls quiet

        # Orca asks for the word at the caret's last place, the end of the text, and at its new one.
        step('Ctrl+Left to the start of the amount', lambda: keys('ctrl+Left'), r'42')

        # The amount whole; Orca 48 adds what share of the range it is.
        step('Tab to the scroll bar', lambda: keys('Tab'),
             r'Money scroll bar 42( 0 percent)? '
             r'The arrow keys change the amount by 1, Page Up and Page Down by 10')
        step('Page Down', lambda: keys('Next'), r'52')
        # The whole amount, once, although the box selects it as it takes the focus.
        step('Shift+Tab to the text box', lambda: keys('shift+Tab'), r'Money: text 52 selected')
        # Orca 48 names the menu that F10 opens, Orca 43 only its item.
        step('F10', lambda: keys('F10'), r'(File )?Open Ctrl\+O')
        step('Down to Save', lambda: keys('Down'), r'Save Ctrl\+S')
        step('Down to Exit', lambda: keys('Down'), r'Exit')
        # Escape, or F10 again, gives the keyboard back to the box, from a menu as from the bar.
        step('Escape from the menu opened by F10', lambda: keys('Escape'), back)
        # F10 gives the menu bar the keyboard, as Alt does: past File, a key typed goes to the
        # bar, and the box still holds 52 when Escape gives the keyboard back.
        step('F10 again', lambda: keys('F10'), r'(File )?Open Ctrl\+O')
        step('Right to About', lambda: keys('Right'), r'About')
        step('7, then Escape from the menu bar', lambda: keys('7', 'Escape'), back)
        step('F10 once more', lambda: keys('F10'), r'(File )?Open Ctrl\+O')
        step('F10 to close the menu', lambda: keys('F10'), back)
        # The box keeps its selection while a menu is open, so nothing about it is said.
        step('Alt+F', lambda: alt_and('f'), r'Open Ctrl\+O')
        step('Escape from the menu opened by Alt+F', lambda: keys('Escape'), r'File')
        step('Escape from the menu bar again', lambda: keys('Escape'), back)
        # Orca may be quick enough to say the menu bar's item on the way to its window.
        step('Alt+A', lambda: alt_and('a'),
             r'(About )?About Purlex dialog Dawn over the sea image OK push button')
        step('OK in About', lambda: keys('Return'), r'Purlex frame ' + back)
        step('Ctrl+S with nothing opened', lambda: keys('ctrl+s'),
             r'alert Purlex No save state has been opened yet\. Open one first, then save '
             r'OK push button')
        # Orca 48 says the main window's role on coming back from About, not from a message.
        step('OK in the message', lambda: keys('Return'), r'Purlex( frame)? ' + back)

    sys.exit(0 if run_guarded(session, WHOLE_LIMIT_S, body, checks) else 1)


if __name__ == '__main__':
    main()
