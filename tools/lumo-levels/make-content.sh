#!/usr/bin/env bash
# Regenerates the shipped level content under assets/levels with fixed seeds: the generated
# bundles and the content file that lists them together with the hand-made guide level
# (assets/levels/guide/guide.txt, kept as it is), with every level's grade. Run by hand; it takes
# under 2 minutes on 8 threads.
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
    "4|Thinker|PackListItem"
    "5|Sage|PackListItem"
    "6|Legend|PackListItem"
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
    "4|1|6|6|175|4101|12|0|--max-depth 1|0|0|Clear Thinking|Every move shows itself"
    "4|2|7|7|175|4102|24|0|--blocks --grade --min-depth 2|0|0|Fork in the Road|Corners and dead ends"
    "4|3|8|8|175|4103|32|6|--blanks --grade --min-depth 4|3|0|Second Guess|Look one move ahead"
    "4|4|9|9|150|4104|32|7|--blocks --grade --min-depth 4|1|700|Deep Thought|Think it through"
    "5|1|7|7|175|5101|24|0|--max-depth 1|0|0|Fresh Start|Every move shows itself"
    "5|2|10|10|150|5102|32|8|--grade --min-depth 4|0|0|Wide Awake|Long lines, few hints"
    "5|3|10|10|150|5103|40|8|--blanks --blocks --grade --min-depth 4|3|0|Shoreline|Ragged edges and blocks"
    "5|4|12|12|100|5104|40|9|--blanks --grade --min-depth 4|1|900|Stone Garden|Long lines, ragged edges"
    "6|1|6|6|150|6101|12|0|--blanks --max-depth 1|0|0|Clean Slate|Every move shows itself"
    "6|2|12|12|80|6102|40|9|--blocks --grade --min-depth 4|0|0|Long Way Round|Around the blocks"
    "6|3|13|13|60|6103|40|10|--blocks --grade --min-depth 4|3|0|Horizon|Wide boards, few lines"
    "6|4|15|15|40|6104|40|11|--max-lines 16 --max-conflicts 4000 --grade --min-depth 4|1|1100|Legend|The widest boards of all"
)

# A level whose proof of uniqueness takes more SAT conflicts than this is not shipped: checking the
# whole content stays a matter of seconds.
PROOF_CONFLICTS=1000

rm -rf "$LEVELS"/bundle[0-9]*
for entry in "${PACKS[@]}"; do
    IFS='|' read -r b p rows cols count seed merges fill flags _ _ _ _ <<<"$entry"
    pp=$(printf '%02d' "$p")
    echo "bundle $b pack $pp: $count levels of ${rows}x${cols} $flags" >&2
    # shellcheck disable=SC2086 # flags are separate words
    "$TOOL" generate --rows "$rows" --cols "$cols" --count "$count" --seed "$seed" \
        --merge-tries "$merges" --fill-lines "$fill" --max-proof-conflicts "$PROOF_CONFLICTS" $flags --prefix "b${b}p${pp}" \
        --out "$LEVELS/bundle$b/pack$pp"
done

# Every level's grade (the depth of the deepest deduction rule it needs, 5 when it needs a guess),
# one pack at a time in parallel; the content file lists them for the level list.
GRADES="$(mktemp -d)"
trap 'rm -rf "$GRADES"' EXIT
for entry in "${PACKS[@]}"; do
    IFS='|' read -r b p _ <<<"$entry"
    pp=$(printf '%02d' "$p")
    "$TOOL" grade "$LEVELS/bundle$b/pack$pp"/level*.txt >"$GRADES/b${b}p$pp" 2>/dev/null &
done
wait

grades_json() {  # the pack's grades in level order as a JSON array
    printf '['
    sed -n 's/.* depth=\([0-9]*\) .*/\1/p' "$GRADES/$1" | paste -sd, | tr -d '\n'
    printf ']'
}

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

# Names and descriptions are numbered texts of assets/LumoLocalization: the first three bundles
# from 1100, their packs from 1110 (name, then description), the guide after them; the graded
# bundles after those from 2103, their packs from 2110.
text=1110
graded_text=2110
{
    printf '{\n  "bundles": [\n'
    for bi in "${!BUNDLES[@]}"; do
        IFS='|' read -r b bname template <<<"${BUNDLES[$bi]}"
        [[ $bi == 0 ]] || printf ',\n'
        printf '    {\n      "bundleName": "%s", "bundleNameText": %s,\n      "listItemTemplate": "%s",\n      "packs": [\n' \
            "$bname" $((bi < 3 ? 1100 + bi : 2100 + bi)) "$template"
        first=1
        for entry in "${PACKS[@]}"; do
            IFS='|' read -r pb p _ _ _ _ _ _ _ type stars name desc <<<"$entry"
            [[ $pb == "$b" ]] || continue
            pp=$(printf '%02d' "$p")
            [[ $first == 1 ]] || printf ',\n'
            first=0
            if ((b <= 3)); then
                number=$text
                text=$((text + 2))
            else
                number=$graded_text
                graded_text=$((graded_text + 2))
            fi
            printf '        {"packId": "b%sp%s", "packName": "%s", "packDescription": "%s", "packNameText": %s, "packDescriptionText": %s, ' \
                "$b" "$pp" "$name" "$desc" "$number" $((number + 1))
            printf '"unlockType": %s, "unlockStarsAmount": %s,\n         "levelFiles": %s,\n         "levelGrades": %s}' \
                "$type" "$stars" "$(files_json "levels/bundle$b/pack$pp")" "$(grades_json "b${b}p$pp")"
        done
        printf '\n      ]\n    }'
    done
    printf '\n  ],\n'
    printf '  "guidePack": {"packId": "guide", "packName": "Guide", "packDescription": "How to play", "packNameText": %s, "packDescriptionText": %s, ' "$text" $((text + 1))
    printf '"unlockType": 0, "unlockStarsAmount": 0,\n                "levelFiles": ["levels/guide/guide.txt"]}\n}\n'
} >"$LEVELS/content.json"

"$TOOL" check --content "$LEVELS/content.json"
