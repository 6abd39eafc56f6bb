#!/bin/bash
# The build and bench steps of a distributed tester (OpenBench) on a clean copy
# of the repository, with a PATH that has no cmake, ctest or ninja:
#
#   tests/integration/openbench_build.sh SOURCE_DIR ENGINE [COMPILER...]
#
# For each compiler (default g++ and clang++) it runs the tester's build command
# "make -j EXE=Quolm-<sha8> CXX=<compiler>" in the copy (with the job count held
# to QUOLM_BUILD_JOBS, default 2, so that the test leaves the machine's other
# cores to the other tests), checks that the file Quolm-<sha8> is there, that
# the build reports the optimisation it used, and then runs "./Quolm-<sha8>
# bench" with standard input closed: it must print "<n> nodes <m> nps" with the
# node count of ENGINE (the CMake build's engine) and exit 0. Last, "make -n"
# without EXE must still name the CMake builds.
set -u

source_dir=$(cd "$1" && pwd)
engine=$(realpath "$2")
shift 2
compilers=("$@")
[ ${#compilers[@]} -eq 0 ] && compilers=(g++ clang++)
jobs=${QUOLM_BUILD_JOBS:-2}

work=$(mktemp -d "${TMPDIR:-/tmp}/quolm-openbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
clone=$work/clone
mkdir -p "$clone"

# The files the repository holds, as a fresh clone has them (with the edits of
# a working tree, so a change is tested before it is committed).
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z | xargs -0 tar -cf - --no-recursion 2>/dev/null) | tar -xf - -C "$clone"
  sha=$(git -C "$source_dir" rev-parse --short=8 HEAD)
else
  (cd "$source_dir" && tar -cf - --exclude=./build --exclude=./run .) | tar -xf - -C "$clone"
  sha=00000000
fi

# Every program on the PATH but the CMake tools and ninja.
source "$(dirname "$0")/path_without_cmake.sh"
bin=$work/bin
if ! path_without_cmake "$bin"; then
  echo "FAIL: cmake is still on the test's PATH"
  exit 1
fi

expected=$(cd "$work" && "$engine" bench </dev/null | sed -nE 's/^([0-9]+) nodes [0-9]+ nps$/\1/p')
if [ -z "$expected" ]; then
  echo "FAIL: no bench line from $engine"
  exit 1
fi

failed=0
name=Quolm-$sha
for cxx in "${compilers[@]}"; do
  if ! command -v "$cxx" >/dev/null; then
    echo "FAIL: no $cxx on this machine"
    failed=1
    continue
  fi
  rm -f "$clone/$name"
  log=$work/build-$cxx.log
  start=$(date +%s)
  if ! (cd "$clone" && PATH=$bin make -j"$jobs" EXE="$name" CXX="$cxx") >"$log" 2>&1; then
    echo "FAIL: make EXE=$name CXX=$cxx failed:"
    tail -n 40 "$log"
    failed=1
    continue
  fi
  seconds=$(($(date +%s) - start))
  if [ ! -x "$clone/$name" ]; then
    echo "FAIL: make EXE=$name CXX=$cxx left no file $name"
    failed=1
    continue
  fi
  report=$(grep -m1 "^== building $name with $cxx:" "$log")
  # g++ gets both optimisations everywhere; clang++ the profile at least.
  case "$cxx:$report" in
    g++:*": LTO, PGO" | clang++:*", PGO") ;;
    *)
      echo "FAIL: $cxx build not optimised as expected: ${report:-no report line}"
      failed=1
      ;;
  esac
  if grep -q "training failed" "$log"; then
    echo "FAIL: $cxx: the training run failed"
    failed=1
  fi
  out=$(cd "$clone" && timeout 60 "./$name" bench </dev/null 2>&1)
  status=$?
  if [ $status -ne 0 ] || ! [[ "$out" =~ ^([0-9]+)\ nodes\ [0-9]+\ nps$ ]] || [ "${BASH_REMATCH[1]}" != "$expected" ]; then
    echo "FAIL: $cxx: ./$name bench gave status $status and \"$out\", expected $expected nodes"
    failed=1
    continue
  fi
  echo "ok: $cxx built $name in $seconds s ($report); bench: $out"
done

if ! (cd "$clone" && PATH=$bin make -n 2>/dev/null | grep -q "cmake -S . -B build/release"); then
  echo "FAIL: make without EXE no longer runs the CMake builds"
  failed=1
fi
exit $failed
