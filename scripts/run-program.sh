#!/bin/sh
# Starts the built program under 64-bit Wine, in the build's own Wine prefix, so a person sees
# its window. Without a display it says so and shows a screenshot taken on a virtual one instead.
set -eu
build=${1:-build/win64}
program="$build/program/ImageConvertTarv.exe"
[ -f "$program" ] || { echo "No program at $program: build it with 'make win64'." >&2; exit 1; }
runner="$build/wine-run.sh"

if [ -n "${DISPLAY:-}" ]; then
    exec "$runner" "$program"
fi

shot="$build/run-screenshot.png"
cat <<EOT
There is no display (DISPLAY is not set), so the window can't be shown here.
To see it, run 'make run' in a desktop session, or over 'ssh -X' from one.
Meanwhile the program is started on a virtual display; a screenshot goes to $shot.
EOT
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "
    '$runner' '$program' & pid=\$!
    sleep 8
    xwd -root -silent | /usr/bin/convert xwd:- png:'$shot'
    kill \$pid 2>/dev/null; WINEPREFIX='$build/wineprefix' /usr/lib/wine/wineserver64 -k 2>/dev/null || true
"
echo "Screenshot: $shot"
