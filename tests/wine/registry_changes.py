"""Prints the keys and values that differ between two of wine's registry files (user.reg or
system.reg), one per line, and exits 1 if there are any. Wine stamps keys with the time it
writes them, and registers the display's devices again at each start; neither counts, and nor
do the shell's own Explorer settings, which the system's file dialog keeps for every program.
Usage: registry_changes.py BEFORE AFTER"""

import re
import sys

# What wine itself rewrites when a program starts on a display, and the shell's own settings.
# Wine 8 keeps the devices under CurrentControlSet, wine 10 under ControlSet001 too.
WINES_OWN = re.compile(r'^(System\\\\(CurrentControlSet|ControlSet[0-9]{3})'
                       r'\\\\(Enum|Control\\\\(Class|DeviceClasses|Video))'
                       r'|Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer)\\\\')


def keys(path):
    found = {}
    key = None
    with open(path, encoding='utf-8', errors='surrogateescape') as hive:
        text = hive.read().replace('\\\n', '')
    for line in text.splitlines():
        if line.startswith('['):
            key = re.sub(r'\] \d+$', ']', line)[1:-1]
            found.setdefault(key, set())
        elif key is not None and line and not line.startswith('#'):
            found[key].add(line)
    return {k: v for k, v in found.items() if not WINES_OWN.match(k + '\\\\')}


before, after = keys(sys.argv[1]), keys(sys.argv[2])
changes = []
for key in sorted(before.keys() | after.keys()):
    if key not in before:
        changes.append(f'new key [{key}] {sorted(after[key])}')
    elif key not in after:
        changes.append(f'removed key [{key}]')
    elif before[key] != after[key]:
        changes.append(f'[{key}]: {sorted(before[key] ^ after[key])}')
print('\n'.join(changes))
sys.exit(1 if changes else 0)
