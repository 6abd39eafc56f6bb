#!/bin/bash
# Trains a profile-writing engine build: runs it on the given console commands
# in an empty directory, so that it writes a fresh profile into PROFILE_DIR.
# Skipped when the profile is newer than the engine.
#
#   tools/pgo_train.sh ENGINE PROFILE_DIR COMMAND...
set -u

engine=$1
dir=$2
shift 2
stamp="$dir/trained"

if [ -f "$stamp" ] && [ "$stamp" -nt "$engine" ]; then
  exit 0
fi
engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")
mkdir -p "$dir"
find "$dir" -name '*.gcda' -delete
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "== training $engine"
start=$(date +%s)
(cd "$work" && "$engine" "$@" </dev/null >/dev/null) || {
  echo "pgo_train: the training run of $engine failed" >&2
  exit 1
}
touch "$stamp"
echo "== trained in $(($(date +%s) - start)) s"
