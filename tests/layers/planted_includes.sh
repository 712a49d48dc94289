#!/usr/bin/env bash
# Plants one include of each forbidden kind in a small tree and checks that
# scripts/check-includes.sh refuses each with its own reason, and passes the tree without it.
# Usage: tests/layers/planted_includes.sh SOURCE_DIR
set -euo pipefail
src="$1"
script="$src/scripts/check-includes.sh"
cash=$(sed -n 's/^cash=//p' "$script")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree whose every include points the right way.
clean() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  local f
  for f in engine/core/E.h game/ui/U.h game/levels/L.h game/board/B.h game/flow/F.h \
           game/screens/S.h sdk/base/Ba.h sdk/common/C.h sdk/api/A.h "sdk/$cash/Ca.h" \
           sdk/newbwithdraw/N.h sdk/luckydraw/Lu.h app/lumo/M.cpp tools/t/T.cpp; do
    mkdir -p "$work/tree/$(dirname "$f")"
    : >"$work/tree/$f"
  done
  printf '#include "engine/core/E.h"\n' >>"$work/tree/game/ui/U.h"
  printf '#include "game/ui/U.h"\n#include "game/levels/L.h"\n' >>"$work/tree/game/board/B.h"
  printf '#include "game/board/B.h"\n' >>"$work/tree/game/flow/F.h"
  printf '#include "game/flow/F.h"\n' >>"$work/tree/game/screens/S.h"
  printf '#include "sdk/base/Ba.h"\n#include "game/ui/U.h"\n' >>"$work/tree/sdk/common/C.h"
  printf '#include "sdk/common/C.h"\n' >>"$work/tree/sdk/api/A.h"
  printf '#include "sdk/api/A.h"\n' >>"$work/tree/sdk/$cash/Ca.h"
  printf '#include "sdk/%s/Ca.h"\n' "$cash" >>"$work/tree/sdk/newbwithdraw/N.h"
  printf '#include "sdk/%s/Ca.h"\n' "$cash" >>"$work/tree/sdk/luckydraw/Lu.h"
  printf '#include "sdk/luckydraw/Lu.h"\n#include "game/screens/S.h"\n' >>"$work/tree/app/lumo/M.cpp"
}

clean
if ! out=$(bash "$script" "$work/tree" 2>&1); then
  echo "FAIL: the clean tree was refused:" >&2
  echo "$out" >&2
  exit 1
fi

failures=0
# file | planted include | the reason the check must give
while IFS='|' read -r file include why; do
  [ -n "$file" ] || continue
  clean
  mkdir -p "$work/tree/$(dirname "$file")"
  printf '#include "%s"\n' "$include" >>"$work/tree/$file"
  if out=$(bash "$script" "$work/tree" 2>&1); then
    echo "FAIL: $file including $include passed the check" >&2
    failures=$((failures + 1))
  elif ! grep -qF "$why" <<<"$out"; then
    echo "FAIL: $file including $include was refused, but not for \"$why\":" >&2
    echo "$out" >&2
    failures=$((failures + 1))
  else
    echo "ok: $file including $include"
  fi
done <<EOF_CASES
engine/core/E.h|game/ui/U.h|engine/ includes nothing of the game
game/flow/F.h|sdk/base/Ba.h|game/ includes nothing of sdk/
game/ui/U.h|sdk/common/C.h|game/ includes nothing of sdk/
game/screens/S.h|app/lumo/M.h|game/ includes nothing of app/ or tools/
game/ui/U.h|game/board/B.h|game/ui includes nothing of the puzzle
game/levels/L.h|game/board/B.h|game/levels is the puzzle's ground floor
game/board/B.h|game/flow/F.h|game/board includes only levels and ui
game/board/B.h|game/screens/S.h|game/board includes only levels and ui
game/flow/F.h|game/screens/S.h|game/flow tells screens through events or hooks
sdk/$cash/Ca.h|game/board/B.h|sdk/ builds on the framework only
sdk/api/A.h|tools/t/T.h|sdk/ includes nothing of app/ or tools/
sdk/base/Ba.h|sdk/common/C.h|sdk/base is the ground floor
sdk/base/Ba.h|sdk/api/A.h|sdk/base is the ground floor
sdk/common/C.h|sdk/api/A.h|sdk/common builds on base only
sdk/api/A.h|sdk/$cash/Ca.h|sdk/api builds on base and common
sdk/$cash/Ca.h|sdk/newbwithdraw/N.h|the cash path calls nothing above it
sdk/$cash/Ca.h|sdk/luckydraw/Lu.h|the cash path calls nothing above it
sdk/newbwithdraw/N.h|sdk/luckydraw/Lu.h|newbwithdraw and luckydraw stand side by side
sdk/luckydraw/Lu.h|sdk/newbwithdraw/N.h|newbwithdraw and luckydraw stand side by side
app/lumo/M.cpp|tools/t/T.h|app/ includes nothing of tools/
EOF_CASES

[ "$failures" -eq 0 ] || { echo "$failures planted include(s) not refused as they should be" >&2; exit 1; }
echo "every planted include was refused"
