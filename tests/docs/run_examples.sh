#!/usr/bin/env bash
# Runs every shell example of the README and docs/ that is marked with a line
# "<!-- example -->" just above its ```sh block, as written, from the repository's top folder.
# A mark "<!-- example: TEXT -->" also asks for TEXT in the example's output.
# Examples name the programs under build/default/; they run against BINARY_DIR instead, so the
# sanitizer build checks the same text. Fails on the first example that exits non-zero.
set -uo pipefail
source_dir=${1:?source dir}
binary_dir=${2:?binary dir}
cd "$source_dir" || exit 1
rel_bin=$(realpath --relative-to="$source_dir" "$binary_dir")

if (exec 3<>/dev/tcp/127.0.0.1/18080) 2>/dev/null; then
  echo "port 18080 is taken: the sandbox examples need it free" >&2
  exit 1
fi

count=0
failed=0
for doc in README.md docs/*.md; do
  block=""
  expect=""
  state=none  # none -> marked -> inside
  line_no=0
  start=0
  while IFS= read -r line || [ -n "$line" ]; do
    line_no=$((line_no + 1))
    case $state in
      none)
        if [ "$line" = "<!-- example -->" ]; then
          state=marked; expect=""
        elif [[ $line =~ ^\<\!--\ example:\ (.*)\ --\>$ ]]; then
          state=marked; expect=${BASH_REMATCH[1]}
        fi ;;
      marked)
        if [ "$line" = '```sh' ]; then state=inside; block=""; start=$line_no; else state=none; fi ;;
      inside)
        if [ "$line" = '```' ]; then
          count=$((count + 1))
          script=${block//build\/default\//$rel_bin/}
          out=$(timeout 120 bash -euo pipefail -c "$script" 2>&1)
          rc=$?
          if [ $rc -eq 0 ] && [ -n "$expect" ] && ! grep -qF -- "$expect" <<<"$out"; then
            rc="no '$expect' in the output"
          fi
          if [ "$rc" != 0 ]; then
            failed=$((failed + 1))
            echo "FAILED ($rc): $doc:$start" >&2
            printf '%s\n' "$script" | sed 's/^/  | /' >&2
            printf '%s\n' "$out" | tail -n 30 | sed 's/^/  > /' >&2
          else
            echo "ok: $doc:$start"
          fi
          state=none
        else
          block+="$line"$'\n'
        fi ;;
    esac
  done <"$doc"
done
echo "$count examples, $failed failed"
[ "$count" -gt 0 ] && [ "$failed" -eq 0 ]
