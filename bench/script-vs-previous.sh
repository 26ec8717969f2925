#!/bin/sh
# script-vs-previous.sh <win64 build folder> [runs]
# Times the shipped image_to_tif.bat, a thin door to tarv_convert.exe, against the script it
# replaced (bench/previous_image_to_tif.bat, which starts GDAL's programs two to six times an
# image) with the same engine folder beside each, on a small PNG, where starting processes is most
# of the work, and on the A4 page PDF drawn at 300 dpi. Both run as the tool runs them: cmd.exe
# under Wine with IMAGE_TO_TIF_WATCHED=1, so that a failure ends at once instead of waiting.
# Prints the medians and their ratio, and what starting cmd.exe alone costs, which both pay.
set -eu
build=$(cd "${1:-build/win64}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=timing.sh
. "$here/timing.sh"
runner="$build/wine-run.sh"
program="$build/program"
inputs="$build/bench-engine"
for needed in image_to_tif.bat engine/tarv_convert.exe engine/gdal_translate.exe engine/gdalwarp.exe; do
    [ -f "$program/$needed" ] || { echo "no $program/$needed: run make win64 first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
sh "$here/make-engine-inputs.sh" "$inputs"
keep_wine_session "$build"

# The former script in a folder of its own, beside the very engine folder the build ships.
mkdir "$work/previous"
cp "$here/previous_image_to_tif.bat" "$work/previous/image_to_tif.bat"
ln -s "$program/engine" "$work/previous/engine"
export IMAGE_TO_TIF_WATCHED=1
# Wine's cmd.exe does not find a bare .bat name, so the script goes by its full path.
convert() { "$runner" cmd /c "$(winpath "$1/image_to_tif.bat")" "$(winpath "$2")" "$(winpath "$3")"; }

echo "Shipped script with the converter against the previous script, under Wine, median of $runs" \
    "runs, $(nproc) cores, load $(load), $(date -u '+%Y-%m-%d %H:%M UTC')"
# What neither side can avoid under Wine: starting cmd.exe for one line that writes a file.
start_times=""
for _ in $(seq "$runs"); do
    time=$(timed "$work/out.tif" "$runner" cmd /c "echo x>$(winpath "$work/out.tif")")
    require "$time" "cmd.exe alone"
    start_times="$start_times $time"
done
echo "cmd.exe alone, started as the scripts are: median $(echo "$start_times" | median) s"
echo "| Input | Shipped script | Previous script | Ratio | Goal |"
echo "|---|---|---|---|---|"
for case in small.png:0.4 page_a4.pdf:0.8; do
    input=${case%%:*} goal=${case#*:}
    source="$inputs/$input" target="$work/out.tif"
    # One untimed run of each, so that neither pays for a cold Wine or a cold disk.
    require "$(timed "$target" convert "$program" "$source" "$target")" "shipped script on $input"
    require "$(timed "$target" convert "$work/previous" "$source" "$target")" "previous script on $input"
    shipped_times="" previous_times=""
    for run in $(seq "$runs"); do
        # The two take turns going first, so that a trend in the machine's load hits both alike.
        for side in $(if [ $((run % 2)) -eq 1 ]; then echo shipped previous; else echo previous shipped; fi); do
            folder=$program
            [ "$side" = previous ] && folder=$work/previous
            time=$(timed "$target" convert "$folder" "$source" "$target")
            require "$time" "$side script on $input"
            eval "${side}_times=\"\$${side}_times $time\""
        done
    done
    shipped=$(echo "$shipped_times" | median)
    previous=$(echo "$previous_times" | median)
    echo "| $input | $shipped s | $previous s | $(ratio "$shipped" "$previous") |" \
        "≤ $goal, $(verdict "$(ratio "$shipped" "$previous")" "$goal") |"
done
