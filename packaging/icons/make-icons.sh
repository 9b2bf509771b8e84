#!/usr/bin/env bash
# Renders the icon's PNG sizes from valta9.svg, its one source; run after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" -o "valta9-$size.png" valta9.svg
done
# The Windows icon: the PNGs as they are, each an entry of one .ico file.
python3 - <<'PY'
import struct
sizes = [16, 24, 32, 48, 64, 128, 256]
images = [open(f"valta9-{s}.png", "rb").read() for s in sizes]
header = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
entries = b""
for size, data in zip(sizes, images):
    side = 0 if size == 256 else size
    entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
open("valta9.ico", "wb").write(header + entries + b"".join(images))
PY
