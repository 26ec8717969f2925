#!/bin/sh
# pages-vs-linux.sh <win64 build folder> [runs]
# Documents of many pages, each page a TIF of its own: tarv_convert.exe under Wine, a process
# start included, converting every page of a 50-page A4 PDF at 300 dpi against Debian's pdftoppm
# drawing all of its pages (-r 300 -cropbox -tiff, PackBits), and every page of a 20-page TIF
# against Debian's gdal_translate started once per page (GTIFF_DIR:n:file), as a script without
# our converter would. Then the converter's peak memory for 100 such A4 pages against one.
set -eu
build=$(cd "${1:-build/win64}" && pwd)
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=timing.sh
. "$here/timing.sh"
pdf_goal=1.3
tif_goal=1.0
command -v pdftoppm >/dev/null || { echo "no pdftoppm: run scripts/install-deps.sh" >&2; exit 1; }
engine_bench "$build" tarv_convert.exe
converter="$engine/tarv_convert.exe"

# The inputs, made once beside the other benchmarks' ones: the A4 scan of page_a4.pdf on every
# page, with a grey frame of its own on each, and 20 A4 pages at 200 dpi.
[ -f "$inputs/a4.jpg" ] || gdal_translate -q -outsize 2480 3508 -r bilinear -of JPEG \
    -co QUALITY=90 "$inputs/seed.png" "$inputs/a4.jpg"
for count in 50 100; do
    [ -f "$inputs/pages_a4_$count.pdf" ] || python3 - "$inputs/a4.jpg" "$count" \
        "$inputs/pages_a4_$count.pdf" <<'PYTHON'
import sys
jpeg, count, output = open(sys.argv[1], "rb").read(), int(sys.argv[2]), sys.argv[3]
objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>",
           3: b"<< /Type /XObject /Subtype /Image /Width 2480 /Height 3508 /ColorSpace /DeviceRGB "
              b"/BitsPerComponent 8 /Filter /DCTDecode /Length %d >>\nstream\n" % len(jpeg)
              + jpeg + b"\nendstream"}
kids = []
for page in range(count):
    content = (b"q 595 0 0 842 0 0 cm /Scan Do Q %.2f g 20 20 555 10 re f" % (page / count))
    objects[4 + 2 * page] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                             b"/Resources << /XObject << /Scan 3 0 R >> >> /Contents %d 0 R >>"
                             % (5 + 2 * page))
    objects[5 + 2 * page] = b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"
    kids.append(b"%d 0 R" % (4 + 2 * page))
objects[2] = b"<< /Type /Pages /Kids [" + b" ".join(kids) + b"] /Count %d >>" % count
pdf, offsets = b"%PDF-1.4\n", {}
for number in sorted(objects):
    offsets[number] = len(pdf)
    pdf += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
xref, size = len(pdf), max(objects) + 1
pdf += b"xref\n0 %d\n0000000000 65535 f\r\n" % size
pdf += b"".join(b"%010d 00000 n\r\n" % offsets[n] for n in range(1, size))
pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
open(output, "wb").write(pdf)
PYTHON
done
if [ ! -f "$inputs/pages_20.tif" ]; then
    gdal_translate -q -outsize 1654 2339 -r bilinear -co COMPRESS=LZW "$inputs/seed.png" \
        "$inputs/a4_200.tif"
    # shellcheck disable=SC2046 # twenty times the same page
    tiffcp -c lzw $(for _ in $(seq 20); do echo "$inputs/a4_200.tif"; done) "$inputs/pages_20.tif"
fi

# Every page written, from a clean folder each run.
all_pages() { # all_pages <first page's file> <command...>
    rm -rf "$out/pages"
    mkdir -p "$out/pages"
    timed "$@"
}

pdf_converter="" pdf_poppler="" tif_converter="" tif_gdal=""
for _ in $(seq "$runs"); do
    time=$(all_pages "$out/pages/a4.tif" "$runner" "$converter" \
        "$(winpath "$inputs/pages_a4_50.pdf")" "$(winpath "$out/pages/a4.tif")" \
        --compression=PACKBITS --pdf-dpi=300)
    require "$time" "converter on pages_a4_50.pdf"
    [ "$(ls "$out/pages" | wc -l)" -eq 49 ] || { echo "not 49 more pages beside the first" >&2; exit 1; }
    pdf_converter="$pdf_converter $time"
    time=$(all_pages "$out/pages/a4-01.tif" pdftoppm -r 300 -cropbox -tiff \
        -tiffcompression packbits "$inputs/pages_a4_50.pdf" "$out/pages/a4")
    require "$time" "pdftoppm on pages_a4_50.pdf"
    pdf_poppler="$pdf_poppler $time"
    time=$(all_pages "$out/pages/scan.tif" "$runner" "$converter" \
        "$(winpath "$inputs/pages_20.tif")" "$(winpath "$out/pages/scan.tif")" \
        --compression=PACKBITS)
    require "$time" "converter on pages_20.tif"
    tif_converter="$tif_converter $time"
    time=$(all_pages "$out/pages/scan_1.tif" sh -c 'for n in $(seq 20); do
            gdal_translate -q -co COMPRESS=PACKBITS "GTIFF_DIR:$n:$1" "$2/scan_$n.tif" || exit 1
        done' sh "$inputs/pages_20.tif" "$out/pages")
    require "$time" "gdal_translate on pages_20.tif"
    tif_gdal="$tif_gdal $time"
done
pdf_converter=$(echo "$pdf_converter" | median)
pdf_poppler=$(echo "$pdf_poppler" | median)
tif_converter=$(echo "$tif_converter" | median)
tif_gdal=$(echo "$tif_gdal" | median)
echo "Documents of many pages, every page a TIF, median of $runs runs, load $(load)," \
    "$(date -u '+%Y-%m-%d %H:%M UTC')"
echo "| Document | Converter under Wine | Debian on Linux | Ratio | Goal |"
echo "|---|---|---|---|---|"
echo "| 50 A4 pages of a PDF at 300 dpi, against pdftoppm | $pdf_converter s | $pdf_poppler s |" \
    "$(ratio "$pdf_converter" "$pdf_poppler") | ≤ $pdf_goal," \
    "$(verdict "$(ratio "$pdf_converter" "$pdf_poppler")" "$pdf_goal") |"
echo "| 20 pages of a TIF, against gdal_translate once per page | $tif_converter s | $tif_gdal s |" \
    "$(ratio "$tif_converter" "$tif_gdal") | ≤ $tif_goal," \
    "$(verdict "$(ratio "$tif_converter" "$tif_gdal")" "$tif_goal") |"
echo
echo "Peak memory of one A4 page at 300 dpi, then of 100 such pages (goal: within 10 %):"
rm -rf "$out/pages"
mkdir -p "$out/pages"
for input in page_a4.pdf pages_a4_100.pdf; do
    "$runner" "$bench_build/bench/bench_converter_peak_memory.exe" "$(winpath "$converter")" \
        "$(winpath "$inputs/$input")" "$(winpath "$out/pages/peak.tif")" \
        --compression=PACKBITS --pdf-dpi=300
done
