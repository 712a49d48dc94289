#!/usr/bin/env bash
# Draws every picture that the README and docs/*.md link, headless: the puzzle screens at the
# default 540 x 960 window, at 601 x 1013 (a size no layout was made for) and at 1080 x 2400 (a
# tall phone) — the guide, the home screen, the settings sheet, a pack's levels, the level
# confirm, unlock and reset popups, a level in play, a 14 x 14 level (with and without the
# colour-blind letters), the win's celebration, the complete popup with and without a star, the
# pack-complete moment, the daily puzzle, the solution, bests and statistics; for each country
# ("us", "in", "cn") the home screen, the settings sheet, a level and the complete popup in its
# language; and every window of the gallery (`lumo --gallery`) into docs/screenshots/gallery. The layout of each picture is
# looked at too (`layout`): a button overlapping another or a text out of its box fails the run.
# Usage: scripts/screenshots.sh [BUILD_DIR] (default build/default).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
lumo="$build/app/lumo"
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
layout_failed=0

# run NAME SIZE ARGS... < script: one game run on a fresh data folder.
run() {
    local name=$1 size=$2
    shift 2
    local w=${size%x*} h=${size#*x} extra=()
    [[ $size != 540x960 ]] && extra=(--screen "$size")
    mkdir -p "$work/$name-$size"
    [[ -f $work/save.json ]] && cp "$work/save.json" "$work/$name-$size/save.json"
    # Every picture is looked at too: `layout` after each screenshot lists the buttons that
    # overlap and the texts that leave their boxes, and any such fault fails the run.
    sed 's/^\(screenshot .*\)$/\1\nlayout/' > "$work/$name-$size.txt"
    "$lumo" --headless --no-vsync --seed 7 --now 2026-05-07T10:00:00 --window-width "$w" \
        --window-height "$h" "${extra[@]}" \
        --data-dir "$work/$name-$size" --country us "$@" --script "$work/$name-$size.txt" \
        --script-out "$work/$name-$size.out" 2> "$work/$name-$size.log"
    if grep -q '"ok":false' "$work/$name-$size.out"; then
        echo "$name at $size: a command failed" >&2
        grep '"ok":false' "$work/$name-$size.out" >&2
        exit 1
    fi
    if grep '"cmd":"layout"' "$work/$name-$size.out" | grep -qv '"faults":\[\]'; then
        echo "$name at $size: layout faults" >&2
        grep '"cmd":"layout"' "$work/$name-$size.out" | grep -v '"faults":\[\]' >&2
        layout_failed=1
    fi
}

for size in 540x960 601x1013 1080x2400; do
    s="-$size"
    [[ $size == 540x960 ]] && s=""
    rm -f "$work/save.json"

    # First launch: the guide, a refused start, then home, settings and a pack's levels.
    run first "$size" <<SCRIPT
frames 3
wait 1
settle 3
wait 0.8
screenshot $out/guide$s.png
board down 2 1
frames 4
screenshot $out/guide-refused$s.png
board up 2 1
wait 2
key back
wait 0.8
screenshot $out/home$s.png
tap SettingsButton
wait 0.6
screenshot $out/settings$s.png
settings close
wait 0.4
tap Pack_b1p01
wait 0.8
screenshot $out/level-list$s.png
tap Level1
wait 0.6
screenshot $out/level-confirm$s.png
tap LevelConfirm/Panel/CloseButton
wait 0.4
key back
wait 0.8
tap Pack_b1p02/UnlockButton
wait 0.6
screenshot $out/unlock-popup$s.png
tap UnlockPopup/Panel/CloseButton
wait 0.4
press 0 -400
move 0 -300
move 0 -200
move 0 -100
release
wait 1
tap Pack_b1p04/UnlockButton
wait 0.6
screenshot $out/unlock-popup-stars$s.png
tap UnlockPopup/Panel/CloseButton
wait 0.4
tap ResetProgressButton
wait 0.6
screenshot $out/reset-confirm$s.png
quit
SCRIPT

    # Levels won with and without a star.
    run wins "$size" --unlock-all <<SCRIPT
frames 3
wait 1
settle 3
wait 0.8
key back
wait 0.8
tap ContinueButton
wait 0.8
board solve
wait 0.35
screenshot $out/win-celebration$s.png
wait 1.6
screenshot $out/complete-popup$s.png
tap Normal/NextButton
wait 0.8
board hint
board hint
frames 30
screenshot $out/level-in-play$s.png
board reset
frames 10
board down 0 2
board drag 0 1
board up 0 1
board down 3 1
board drag 3 0
board up 3 0
board solve
wait 1.9
screenshot $out/complete-popup-no-star$s.png
quit
SCRIPT

    # The player's own features: the daily puzzle and its streak, a level opened three times
    # offering its solution, the best on the complete popup and the tiles, the statistics.
    run player "$size" <<SCRIPT
frames 3
wait 1
settle 3
wait 0.8
key back
wait 0.8
screenshot $out/home-daily$s.png
daily play
wait 0.8
screenshot $out/daily-puzzle$s.png
board solve
wait 1.9
screenshot $out/daily-solved$s.png
key back
wait 0.6
key back
wait 0.8
tap ContinueButton
wait 0.8
key back
wait 0.8
tap ContinueButton
wait 0.8
key back
wait 0.8
tap ContinueButton
wait 0.8
screenshot $out/solution-offer$s.png
solution show
wait 0.4
screenshot $out/solution-drawing$s.png
wait 4
screenshot $out/solution$s.png
solution close
wait 0.6
board reset
frames 10
board solve
wait 1.9
tap Normal/NextButton
wait 0.8
board solve
wait 1.9
tap Normal/BackButton
wait 0.8
tap Level1
wait 0.6
tap LevelConfirm/Panel/PlayButton
wait 0.8
board solve
wait 1.9
screenshot $out/complete-popup-best$s.png
tap Normal/BackButton
wait 0.8
screenshot $out/level-list-bests$s.png
tap SettingsButton
wait 0.6
screenshot $out/settings-statistics$s.png
quit
SCRIPT

    # The last level of First Steps, the others done: the pack-complete moment.
    statuses=$(python3 -c 'print("_".join(f"{i}_1" for i in range(74)))')
    cat > "$work/save.json" <<JSON
{"game":{"num_stars_earned":[{"pack_id":"b1p01","num_stars_earned":74}],"last_completed":[{"pack_id":"b1p01","last_completed_level":73}],"level_statuses":[{"pack_id":"b1p01","level_statuses":"$statuses"}],"level_save_datas":[],"star_amount":74,"hint_amount":1,"num_levels_till_ad":3}}
JSON
    run pack "$size" <<SCRIPT
frames 3
wait 1
settle 3
wait 0.8
key back
wait 0.8
tap ContinueButton
wait 0.8
board solve
wait 1.9
screenshot $out/pack-complete$s.png
quit
SCRIPT
    rm -f "$work/save.json"

    # A 14 x 14 level of the Master page, then with the colour-blind letters.
    run big "$size" --unlock-all <<SCRIPT
frames 3
wait 1
settle 3
wait 0.8
key back
wait 0.8
tap Tab2
wait 0.6
press 0 -500
move 0 -300
move 0 -100
move 0 100
release
wait 1
tap Pack_b3p04
wait 0.8
tap Level1
frames 3
tap LevelConfirm/Panel/PlayButton
wait 0.8
board hint
board hint
board hint
board hint
board hint
board hint
board hint
board hint
board hint
board hint
board hint
board hint
frames 40
screenshot $out/level-14x14$s.png
settings open
settings colourblind
settings close
wait 0.5
screenshot $out/level-14x14-letters$s.png
quit
SCRIPT
done

# Each country's language (a later --country overrides the English of run).
for country in us in cn; do
    run "lang-$country" 540x960 --unlock-all --country "$country" <<SCRIPT
frames 3
wait 1
settle 3
wait 0.8
key back
wait 0.8
screenshot $out/home-$country.png
tap SettingsButton
wait 0.6
screenshot $out/settings-$country.png
settings close
wait 0.4
tap ContinueButton
wait 0.8
board hint
board hint
frames 30
screenshot $out/level-$country.png
board solve
wait 1.9
screenshot $out/complete-popup-$country.png
quit
SCRIPT
done

# The reward windows, each for every country, as the gallery draws them (it fails on a layout
# fault of its own).
rm -rf "$out/gallery"
# On the same fixed clock and seed as the pictures above.
if ! "$lumo" --gallery --seed 7 --now 2026-05-07T10:00:00 --screenshot-dir "$out/gallery" \
        > /dev/null 2> "$work/gallery.log"; then
    cat "$work/gallery.log" >&2
    layout_failed=1
fi

if [[ $layout_failed == 1 ]]; then
    echo "layout faults: see above" >&2
    exit 1
fi
echo "pictures in $out"
