#!/usr/bin/env bash
# The product's main job, as far as it goes today: sets up the machine, builds
# the native tree, packs the minimal example into a project file (the block
# the runtime reads when its executable carries none) and prints what the
# packed file holds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${ORV_JOBS:-$(nproc)}
logs=$root/build/demo
mkdir -p "$logs"

bash scripts/setup-machine.sh

echo "== build native" >&2
cmake --preset native >"$logs/configure.log" 2>&1 || { tail -n 40 "$logs/configure.log"; exit 1; }
cmake --build --preset native -j "$jobs" >"$logs/build.log" 2>&1 ||
  { grep -E 'error|Error' "$logs/build.log" | head -n 40; exit 1; }

orvpack=build/native/tools/orvpack/orvpack
project_file="$logs/~~~~,~v3.exe"
echo "== orvpack build examples/minimal/project.json --project-file -o $project_file" >&2
"$orvpack" build examples/minimal/project.json --project-file -o "$project_file"
echo "== orvpack inspect $project_file" >&2
"$orvpack" inspect "$project_file"
