#!/usr/bin/env bash
# Fails when an include points against the layers: engine/ knows nothing of the game, game/ui (the
# framework) nothing of the puzzle, sdk/base nothing of sdk/api, app/ nothing of tools/.
# Usage: scripts/check-includes.sh [ROOT]   (ROOT defaults to the repository)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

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
check game/ui 'game/(board|levels|flow|screens)/|app/|tools/' "game/ui includes nothing of the puzzle"
check sdk/base 'sdk/api/' "sdk/base includes nothing of sdk/api"
check game 'app/|tools/' "game/ includes nothing of app/ or tools/"
check sdk 'app/|tools/' "sdk/ includes nothing of app/ or tools/"
check app 'tools/' "app/ includes nothing of tools/"

if [ $status -ne 0 ]; then
  echo "include check: the includes above point the wrong way" >&2
else
  echo "include check: every include points the right way"
fi
exit $status
