#!/usr/bin/python3
"""Qt's own command-line options do nothing to the real program, which reads no command line:
started with them on a virtual X display, it shows the window it shows without them, read over
the real accessibility bus as a screen reader reads it. Were Qt to take them, each would show:

  -platform offscreen   no window on the display and nothing on the bus
  -reverse              the menu bar mirrored, File at its right end
  -stylesheet FILE      the name that FILE's rule gives the money box
  -style NAME           Qt's warning that it knows no style of that name

Usage: qt_options_test.py PROGRAM
"""

import os
import sys

from virtual_session import CALL_LIMIT_MS, START_LIMIT_S, Checks, Session, run_guarded, wait_until

WHOLE_LIMIT_S = 200.0  # for the whole script, whatever hangs

STYLE_SHEET = 'QLineEdit { qproperty-accessibleName: "Styled"; }'

checks = Checks()
check = checks.check


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def application(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clear_cache()
    return next((a for a in desktop if a is not None and a.name == 'purlex'), None)


def run(pyatspi, session):
    session.wait_for_application('purlex')
    app = wait_until('the program in the client library', lambda: application(pyatspi))
    main = wait_until('its window', lambda: next(
        (w for w in app if w is not None and w.getRoleName() == 'frame'
         and w.getState().contains(pyatspi.STATE_SHOWING)), None), START_LIMIT_S)
    checks.note('the window shows on the display, as with -platform offscreen it would not')

    texts = wait_until('the money box', lambda: [node.name for node in descendants(main)
                                                 if node.getRoleName() == 'text'], 10)
    check(texts == ['Money'], 'the money box is named "Money", not as the style sheet names it: %r'
          % texts)

    bar = {name: wait_until('the menu ' + name, lambda name=name: next(
        (node for node in descendants(main) if node.name == name
         and node.getRoleName() in ('menu', 'menu item')), None), 10)
        for name in ('File', 'About')}
    file_x = bar['File'].queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
    about_x = bar['About'].queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
    check(file_x < about_x,
          'File comes first on the menu bar, left of About (%d, %d): it is not mirrored'
          % (file_x, about_x))

    # Qt warns of a style it does not know, once it has taken the option.
    check('nosuchstyle' not in session.log_text(), 'Qt said nothing of the style nosuchstyle')


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    session = Session('purlex-options-')

    def body():
        session.start_desktop()
        style_sheet = session.path('options.qss')
        with open(style_sheet, 'w') as sheet:
            sheet.write(STYLE_SHEET)
        session.start([os.path.abspath(sys.argv[1]), '-platform', 'offscreen', '-reverse',
                       '-stylesheet', style_sheet, '-style', 'nosuchstyle'],
                      kill=True, QT_QPA_PLATFORM='xcb', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1',
                      LC_ALL='C.UTF-8')
        os.environ.clear()
        os.environ.update(session.env)
        import pyatspi
        pyatspi.setTimeout(CALL_LIMIT_MS, CALL_LIMIT_MS * 3)
        run(pyatspi, session)

    sys.exit(0 if run_guarded(session, WHOLE_LIMIT_S, body, checks) else 1)


if __name__ == '__main__':
    main()
