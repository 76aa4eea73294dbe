#!/usr/bin/python3
"""Purlex as a screen reader meets it: the real program on a virtual X display, read and worked
over the real accessibility bus. The script starts its own display, session bus and accessibility
bus, in a runtime folder and home of its own, puts a time limit on every call, and stops them all.

Usage: screen_reader_test.py PROGRAM
"""

import os
import re
import subprocess
import sys
import time

from gi.repository import Gio, GLib

from virtual_session import CALL_LIMIT_MS, START_LIMIT_S, Checks, Session, run_guarded, wait_until

COMMAND_LIMIT_S = 2.0  # a menu command must hand control back this fast
WAIT_LIMIT_S = 30.0  # for a window to appear or go once the program runs
WHOLE_LIMIT_S = 240.0  # for the whole script, whatever hangs

checks = Checks()
check = checks.check


def wait_for(what, predicate, limit=WAIT_LIMIT_S):
    return wait_until(what, predicate, limit)


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


# Roles are compared as the numbers AT-SPI gives them: their names change between releases ("push
# button" became "button").
def find(node, role, name=None):
    for child in descendants(node):
        if child.getRole() == role and (name is None or child.name == name):
            return child
    return None


def showing(pyatspi, node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def top_level(pyatspi, app, roles, name=None):
    """A showing top-level window of the program."""
    for window in app:
        if window is not None and window.getRole() in roles and showing(pyatspi, window) \
                and (name is None or window.name == name):
            return window
    return None


def invoke(node):
    """Runs the node's first action and returns how long the call took to come back."""
    start = time.monotonic()
    node.queryAction().doAction(0)
    return time.monotonic() - start


def answered(ask):
    """What the call gave, or the error the bus gave, and how long it took."""
    start = time.monotonic()
    try:
        answer = ask()
    except GLib.Error as error:
        answer = error.message
    return answer, time.monotonic() - start


def ranges_of(session, text):
    """A range question answers at once. The box holds 4321, so that the box around the text
    holds it all, and the largest end is the end of the text. The bounded ranges are asked over
    the bus itself: the client library's own call hands out ranges that crash Python when read."""
    four = list(text.queryText().getRangeExtents(0, 4, 0))

    def bounded(x, y, width, height):
        reply = session.a11y.call_sync(
            text.app.bus_name, text.path, 'org.a11y.atspi.Text', 'GetBoundedRanges',
            GLib.Variant('(iiiiuuu)', (x, y, width, height, 0, 0, 0)),
            GLib.VariantType('(a(iisv))'), Gio.DBusCallFlags.NONE, CALL_LIMIT_MS, None)
        return [(start, end, content) for start, end, content, _ in reply.unpack()[0]]
    x, y, width, height = four
    ranges, took = answered(lambda: bounded(x, y, width, height))
    check(took < COMMAND_LIMIT_S and ranges == [(0, 4, '4321')],
          'the bounded ranges of the text\'s own box %r are the text, at once (%.2f s): %r'
          % (four, took, ranges))
    ranges, took = answered(lambda: bounded(x - 100, y, 50, height))
    check(took < COMMAND_LIMIT_S and ranges == [],
          'a box beside the text holds none of it, at once (%.2f s): %r' % (took, ranges))

    for end, what in ((2147483647, 'the largest offset'), (-1, 'the end, -1')):
        whole, took = answered(lambda: list(text.queryText().getRangeExtents(0, end, 0)))
        check(took < COMMAND_LIMIT_S and whole == four,
              'the range to %s is the text\'s own %r, at once (%.2f s): %r'
              % (what, four, took, whole))


def application(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clear_cache()  # the registry has it: no list kept from before
    return next((a for a in desktop if a is not None and a.name == 'purlex'), None)


def run(pyatspi, session, program):
    # The program announces itself to the registry, then its window shows: each is waited for
    # as long as a busy machine takes, and no longer.
    session.wait_for_application('purlex')
    app = wait_for('the program in the client library', lambda: application(pyatspi))
    main = wait_for('the main window',
                    lambda: top_level(pyatspi, app, (pyatspi.ROLE_FRAME,), 'Purlex'),
                    START_LIMIT_S)

    # Every control has a role and a name; only containers and separators go unnamed.
    unnamed_roles = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_MENU_BAR,
                     pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_SEPARATOR}
    nodes = list(descendants(main))
    lacking = ['%s %r' % (node.getRoleName(), node.name) for node in nodes
               if node.getRole() in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID)
               or (node.getRole() not in unnamed_roles and not node.name)]
    check(len(nodes) > 10 and not lacking,
          'every control has a role and a name (%d nodes)%s' % (
              len(nodes), '; lacking: ' + ', '.join(lacking) if lacking else ''))

    text = find(main, pyatspi.ROLE_TEXT, 'Money')
    bar = find(main, pyatspi.ROLE_SCROLL_BAR, 'Money')
    check(text is not None and bar is not None, 'a text and a scroll bar named "Money"')
    label = find(main, pyatspi.ROLE_LABEL, 'Money:')
    labels = [relation.getTarget(i) for relation in text.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for i in range(relation.getNTargets())]
    check(label is not None
          and [(t.getRole(), t.name) for t in labels] == [(pyatspi.ROLE_LABEL, 'Money:')],
          'the text is labelled by "Money:"')
    value = bar.queryValue()
    check((value.minimumValue, value.maximumValue) == (0, 9999), 'the scroll bar runs 0 to 9999')
    check(re.search(r'\b1\b', bar.description) and re.search(r'\b10\b', bar.description),
          'the scroll bar tells its steps: %r' % bar.description)
    picture = find(main, pyatspi.ROLE_IMAGE)
    check(picture is not None and bool(picture.description),
          'the main picture has a description')

    value.currentValue = 1234
    check(wait_for('the text to follow', lambda: text.queryText().getText(0, -1) == '1234', 3),
          'setting the value to 1234 makes the text read "1234"')
    text.queryEditableText().setTextContents('4321')
    check(wait_for('the bar to follow', lambda: bar.queryValue().currentValue == 4321, 3),
          'setting the text to "4321" moves the value')
    word = tuple(text.queryText().getTextAtOffset(4, pyatspi.TEXT_BOUNDARY_WORD_START))
    check(word == ('4321', 0, 4), 'the word at the end of the text is 4321: %r' % (word,))
    ranges_of(session, text)

    items = {name: find(main, pyatspi.ROLE_MENU_ITEM, name)
             for name in ('Open', 'Save', 'Exit', 'About')}
    for name, item in items.items():
        check(item is not None and item.queryAction().nActions > 0, '%s has an action' % name)
    # The keys as screen readers read them: mnemonic, the way from the menu bar, shortcut.
    for name, keys in (('Open', 'o;<Alt>f:o;<Control>o'), ('Save', 's;<Alt>f:s;<Control>s'),
                       ('Exit', 'x;<Alt>f:x;')):
        binding = items[name].queryAction().getKeyBinding(0)
        check(binding == keys, 'the keys of %s are %r: %r' % (name, keys, binding))

    # Open: the file dialog is modal, and the call must not wait on it.
    took = invoke(items['Open'])
    check(took < COMMAND_LIMIT_S, 'invoking Open returns at once (%.2f s)' % took)
    dialogs = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER)
    dialog = wait_for('the file dialog', lambda: top_level(pyatspi, app, dialogs))
    checks.note('the file dialog shows')
    name = wait_for('its name box', lambda: find(dialog, pyatspi.ROLE_TEXT, 'File name:'))
    name.queryEditableText().setTextContents('game.zst')
    word = tuple(name.queryText().getTextAtOffset(8, pyatspi.TEXT_BOUNDARY_WORD_START))
    check(word == ('zst', 5, 8), 'the word at the end of its name box is zst: %r' % (word,))
    # The dialog blocks the main window for the mouse and keys, and so for a screen reader too.
    invoke(items['Open'])
    invoke(items['Save'])
    time.sleep(0.5)
    windows = [w.getRole() for w in app if w is not None and showing(pyatspi, w)]
    check(sorted(windows) == sorted([pyatspi.ROLE_FRAME, dialog.getRole()]),
          'the menu takes no commands while the dialog is open: %s' % windows)
    invoke(wait_for('its Cancel button', lambda: find(dialog, pyatspi.ROLE_PUSH_BUTTON, 'Cancel')))
    wait_for('the file dialog to close', lambda: not top_level(pyatspi, app, dialogs))

    # Save with nothing opened tells so in a modal message box, which must not hold the call.
    took = invoke(items['Save'])
    check(took < COMMAND_LIMIT_S, 'invoking Save returns at once (%.2f s)' % took)
    boxes = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
    box = wait_for('the message', lambda: top_level(pyatspi, app, boxes))
    invoke(wait_for('its OK button', lambda: find(box, pyatspi.ROLE_PUSH_BUTTON, 'OK')))
    wait_for('the message to close', lambda: not top_level(pyatspi, app, boxes))

    took = invoke(items['About'])
    check(took < COMMAND_LIMIT_S, 'invoking About returns at once (%.2f s)' % took)
    windows_of_about = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME)
    about = wait_for('the About window',
                     lambda: top_level(pyatspi, app, windows_of_about, 'About Purlex'))
    checks.note('the About window shows')
    picture = wait_for('its picture', lambda: find(about, pyatspi.ROLE_IMAGE))
    check(picture is not None and bool(picture.description),
          'the About picture has a description: %r' % (picture.description if picture else None))
    invoke(wait_for('its OK button', lambda: find(about, pyatspi.ROLE_PUSH_BUTTON, 'OK')))
    check(wait_for('the About window to close', lambda: not top_level(
        pyatspi, app, windows_of_about, 'About Purlex')), 'OK closes the About window')

    took = invoke(items['Exit'])
    check(took < COMMAND_LIMIT_S, 'invoking Exit returns at once (%.2f s)' % took)
    try:
        code = program.wait(timeout=WAIT_LIMIT_S)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, 'Exit ends the program cleanly (exit code %s)' % code)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    session = Session('purlex-a11y-')

    def body():
        session.start_desktop()
        program = session.start([os.path.abspath(sys.argv[1])], kill=True, QT_QPA_PLATFORM='xcb',
                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', LC_ALL='C.UTF-8')
        # The client library reads the bus addresses from the environment when it is loaded.
        os.environ.clear()
        os.environ.update(session.env)
        import pyatspi
        pyatspi.setTimeout(CALL_LIMIT_MS, CALL_LIMIT_MS * 3)
        run(pyatspi, session, program)

    sys.exit(0 if run_guarded(session, WHOLE_LIMIT_S, body, checks) else 1)


if __name__ == '__main__':
    main()
