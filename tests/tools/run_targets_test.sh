#!/usr/bin/env bash
# scripts/run builds only the program and the data-folder tool, never the tests or benchmarks:
# its build lines must name exactly those two targets.
#   run_targets_test.sh path/to/scripts/run
set -euo pipefail
lines="$(grep -E '^[^#]*(scripts/build|cmake --build)' "$1" || true)"
if [ "$lines" != "bash scripts/build rovena rovena-datafolder" ]; then
  echo "FAIL: scripts/run builds with:"
  echo "${lines:-(no build line)}"
  exit 1
fi
echo "scripts/run builds: rovena rovena-datafolder"
