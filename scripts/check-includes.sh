#!/usr/bin/env bash
# Fails when an include points against the floors of the house (DESIGN: "Which folder may include
# which"): engine/ knows nothing of the game; game/ knows nothing of sdk/; game/ui (the framework)
# nothing of the puzzle; inside game/ the floors are levels <- board <- flow <- screens; inside sdk/
# base <- common, api <- the cash path <- newbwithdraw, luckydraw; app/ nothing of tools/.
# Usage: scripts/check-includes.sh [ROOT]   (ROOT defaults to the repository)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# The folder of the cash path (currency, reward popup, box, fly, balance, wallet, check-in, header).
cash=rewards

status=0
# rule: <folder> <pattern of forbidden include targets> <why>
check() {
  local folder=$1 forbidden=$2 why=$3
  [ -d "$folder" ] || return 0
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($forbidden)" "$folder" \
           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)
  if [ -n "$hits" ]; then
    printf '%s\n' "$hits" | sed "s|\$|   <- $why|"
    status=1
  fi
}

check engine 'game/|sdk/|app/|tools/' "engine/ includes nothing of the game"

check game 'sdk/' "game/ includes nothing of sdk/: its calls out go through hook structs"
check game 'app/|tools/' "game/ includes nothing of app/ or tools/"
check game/ui 'game/(board|levels|flow|screens)/|app/|tools/' \
  "game/ui includes nothing of the puzzle"
check game/levels 'game/(board|flow|screens)/' "game/levels is the puzzle's ground floor"
check game/board 'game/(flow|screens)/' "game/board includes only levels and ui"
check game/flow 'game/screens/' "game/flow tells screens through events or hooks"

check sdk 'app/|tools/' "sdk/ includes nothing of app/ or tools/"
check sdk 'game/(board|levels|flow|screens)/' "sdk/ builds on the framework only (game/ui)"
check sdk/base "sdk/(common|api|$cash|newbwithdraw|luckydraw)/" "sdk/base is the ground floor"
check sdk/common "sdk/(api|$cash|newbwithdraw|luckydraw)/" "sdk/common builds on base only"
check sdk/api "sdk/($cash|newbwithdraw|luckydraw)/" "sdk/api builds on base and common"
check "sdk/$cash" 'sdk/(newbwithdraw|luckydraw)/' "the cash path calls nothing above it"
check sdk/newbwithdraw 'sdk/luckydraw/' "newbwithdraw and luckydraw stand side by side"
check sdk/luckydraw 'sdk/newbwithdraw/' "newbwithdraw and luckydraw stand side by side"

check app 'tools/' "app/ includes nothing of tools/"

if [ $status -ne 0 ]; then
  echo "include check: the includes above point the wrong way" >&2
else
  echo "include check: every include points the right way"
fi
exit $status
