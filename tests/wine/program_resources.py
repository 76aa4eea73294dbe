"""Checks what purlex.exe carries for Windows: it is a windowed program (no console), its icon
is resources/purlex.ico image for image, its version information names Purlex and its
version, and its manifest asks for per-monitor DPI awareness and the common controls.
Usage: program_resources.py PURLEX_EXE WINDRES OBJDUMP PURLEX_ICO"""

import os
import struct
import subprocess
import sys
import tempfile

exe, windres, objdump, ico = sys.argv[1:5]
failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f'{what}: {actual!r}, not {expected!r}')


def resources(path):
    """The resources of a .res file: {(type, name): data}."""
    with open(path, 'rb') as res:
        data = res.read()
    found = {}
    at = 0
    while at + 8 <= len(data):
        size, header = struct.unpack_from('<II', data, at)

        def ident(offset):
            if struct.unpack_from('<H', data, offset)[0] == 0xFFFF:
                return struct.unpack_from('<H', data, offset + 2)[0], offset + 4
            end = offset
            while struct.unpack_from('<H', data, end)[0] != 0:
                end += 2
            return data[offset:end].decode('utf-16-le'), end + 2

        kind, after = ident(at + 8)
        name, _ = ident(after)
        body = data[at + header:at + header + size]
        if size:
            found[(kind, name)] = body
        at = (at + header + size + 3) & ~3
    return found


headers = subprocess.run([objdump, '-p', exe], check=True, capture_output=True, text=True).stdout
check('subsystem', [line.split()[1] for line in headers.splitlines()
                    if line.startswith('Subsystem')], ['00000002'])

with tempfile.TemporaryDirectory() as folder:
    res_path = os.path.join(folder, 'purlex.res')
    subprocess.run([windres, '-J', 'coff', '-i', exe, '-O', 'res', '-o', res_path], check=True)
    found = resources(res_path)

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

# The icon: the group lists each image of the .ico with its size and colours, and each image is
# the .ico's bytes unchanged.
with open(ico, 'rb') as file:
    icon = file.read()
_, _, count = struct.unpack_from('<HHH', icon, 0)
group = found.get((RT_GROUP_ICON, 1), b'')
check('icon images in the group', struct.unpack_from('<H', group, 4)[0] if group else None, count)
for i in range(count):
    entry = icon[6 + 16 * i:6 + 16 * i + 16]
    width, height, colours, _, planes, bits, size, offset = struct.unpack('<BBBBHHII', entry)
    listed = group[6 + 14 * i:6 + 14 * i + 14]
    check(f'group entry {i}', listed[:12], entry[:12])
    image_id = struct.unpack_from('<H', listed, 12)[0] if len(listed) == 14 else None
    check(f'icon image {i}', found.get((RT_ICON, image_id)), icon[offset:offset + size])

# Version information: the strings are UTF-16 in the block.
version = found.get((RT_VERSION, 1), b'').decode('utf-16-le', errors='replace')
for key, value in [('FileDescription', 'Purlex'), ('ProductName', 'Purlex'),
                   ('ProductVersion', '1.3.0'), ('FileVersion', '1.3.0'),
                   ('OriginalFilename', 'purlex.exe')]:
    check(f'version information {key}', f'{key}\0\0{value}\0' in version
          or f'{key}\0{value}\0' in version, True)

manifest = found.get((RT_MANIFEST, 1), b'').decode('utf-8')
for needed in ['<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">'
               'PerMonitorV2, PerMonitor</dpiAwareness>',
               '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>',
               'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"']:
    check(f'manifest holds {needed}', needed in manifest, True)

for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
