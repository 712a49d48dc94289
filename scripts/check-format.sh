#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what the repository's .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.hpp' '*.cpp' '*.cc' | xargs -0 clang-format --dry-run -Werror
echo "format check: every source is formatted"
