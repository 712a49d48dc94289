#!/usr/bin/env bash
# Regenerates the shipped level content under assets/levels with fixed seeds: the generated
# bundles and the content file that lists them together with the hand-made guide level
# (assets/levels/guide/guide.txt, kept as it is). Run by hand; it takes about a minute.
#
#   tools/lumo-levels/make-content.sh [path/to/lumo-levels]
#
# The tool defaults to $LUMO_LEVELS, else build/tools/lumo-levels.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
TOOL="${1:-${LUMO_LEVELS:-$ROOT/build/tools/lumo-levels}}"
LEVELS="$ROOT/assets/levels"
if [[ ! -x "$TOOL" ]]; then
    echo "lumo-levels not found at $TOOL (build it, or pass its path)" >&2
    exit 2
fi

BUNDLES=(
    "1|Starter|PackListItem"
    "2|Challenge|PackListItem"
    "3|Master|PackListItem"
)

# bundle|pack|rows|cols|count|seed|merge tries|fill lines|generator flags|unlock type|stars|name|description
# Fill lines: the planted lines are lengthened until there are this few (0: not at all), which
# is what gives the big boards few, long lines.
# Unlock types: 0 none, 1 stars, 3 preceding pack completed. Every bundle ships one of each: the
# second pack (kind 0, flag shut) opens by video or by finishing the first, the third waits for
# the second, the fourth for stars.
PACKS=(
    "1|1|5|5|75|1101|2|0||0|0|First Steps|Small boards to learn the knack"
    "1|2|6|6|75|1102|12|0||0|0|Warm Up|A little more room to move"
    "1|3|7|7|75|1103|24|0|--blocks|3|0|Stepping Stones|Blocks stand in the way"
    "1|4|7|7|75|1104|24|0|--blanks|1|120|Odd Corners|Boards with their corners cut off"
    "2|1|8|8|90|2101|32|6||0|0|Open Field|Bigger boards, longer lines"
    "2|2|9|9|90|2102|32|7|--blocks|0|0|Rocky Road|Find the way around the blocks"
    "2|3|10|10|90|2103|32|7|--blanks|3|0|Islands|Boards of every shape"
    "2|4|10|10|90|2104|40|8|--blanks --blocks|1|300|Labyrinth|Shapes and blocks together"
    "3|1|11|11|90|3101|40|8|--max-lines 12|0|0|Wide Open|Large boards for steady hands"
    "3|2|12|12|90|3102|40|9|--blocks|0|0|Boulders|Long lines around the blocks"
    "3|3|13|13|90|3103|40|10|--blanks|3|0|Coastline|Large boards with ragged edges"
    "3|4|14|14|90|3104|40|11|--blanks --blocks --max-lines 16|1|500|Grand Maze|The biggest boards of all"
)

# A level whose proof of uniqueness takes more SAT conflicts than this is not shipped: checking the
# whole content stays a matter of seconds.
PROOF_CONFLICTS=1000

rm -rf "$LEVELS"/bundle1 "$LEVELS"/bundle2 "$LEVELS"/bundle3
for entry in "${PACKS[@]}"; do
    IFS='|' read -r b p rows cols count seed merges fill flags _ _ _ _ <<<"$entry"
    pp=$(printf '%02d' "$p")
    echo "bundle $b pack $pp: $count levels of ${rows}x${cols} $flags" >&2
    # shellcheck disable=SC2086 # flags are separate words
    "$TOOL" generate --rows "$rows" --cols "$cols" --count "$count" --seed "$seed" \
        --merge-tries "$merges" --fill-lines "$fill" --max-proof-conflicts "$PROOF_CONFLICTS" $flags --prefix "b${b}p${pp}" \
        --out "$LEVELS/bundle$b/pack$pp"
done

files_json() {  # the pack's level files as a JSON array of resource paths
    local dir=$1 first=1 f
    printf '['
    for f in $(cd "$ROOT/assets" && ls "$dir"/level*.txt | sort); do
        [[ $first == 1 ]] || printf ','
        printf '"%s"' "$f"
        first=0
    done
    printf ']'
}

# Names and descriptions are numbered texts of assets/LumoLocalization: bundles from 1100, packs
# from 1110 (name, then description), the guide last.
text=1110
{
    printf '{\n  "bundles": [\n'
    for bi in "${!BUNDLES[@]}"; do
        IFS='|' read -r b bname template <<<"${BUNDLES[$bi]}"
        [[ $bi == 0 ]] || printf ',\n'
        printf '    {\n      "bundleName": "%s", "bundleNameText": %s,\n      "listItemTemplate": "%s",\n      "packs": [\n' \
            "$bname" $((1100 + bi)) "$template"
        first=1
        for entry in "${PACKS[@]}"; do
            IFS='|' read -r pb p _ _ _ _ _ _ _ type stars name desc <<<"$entry"
            [[ $pb == "$b" ]] || continue
            pp=$(printf '%02d' "$p")
            [[ $first == 1 ]] || printf ',\n'
            first=0
            printf '        {"packId": "b%sp%s", "packName": "%s", "packDescription": "%s", "packNameText": %s, "packDescriptionText": %s, ' \
                "$b" "$pp" "$name" "$desc" "$text" $((text + 1))
            text=$((text + 2))
            printf '"unlockType": %s, "unlockStarsAmount": %s,\n         "levelFiles": %s}' \
                "$type" "$stars" "$(files_json "levels/bundle$b/pack$pp")"
        done
        printf '\n      ]\n    }'
    done
    printf '\n  ],\n'
    printf '  "guidePack": {"packId": "guide", "packName": "Guide", "packDescription": "How to play", "packNameText": %s, "packDescriptionText": %s, ' "$text" $((text + 1))
    printf '"unlockType": 0, "unlockStarsAmount": 0,\n                "levelFiles": ["levels/guide/guide.txt"]}\n}\n'
} >"$LEVELS/content.json"

"$TOOL" check --content "$LEVELS/content.json"
