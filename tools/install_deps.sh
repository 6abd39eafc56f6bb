#!/bin/bash
# Makes sure the Debian packages that a make target needs are installed.
#
#   tools/install_deps.sh [TARGET]
#   tools/install_deps.sh --list TARGET    only print the packages TARGET needs
#
# The packages and the targets that need them are listed in tools/packages.txt
# (without TARGET: every package listed there). Each is checked with dpkg-query.
# Missing packages are installed with apt-get when running as root (apt-get update
# is run first when the install fails); otherwise they are named and the script
# exits non-zero.
set -u

here=$(cd "$(dirname "$0")" && pwd)
list="$here/packages.txt"
list_only=0
if [ "${1:-}" = --list ]; then
  list_only=1
  shift
fi
target=${1:-}

if [ ! -r "$list" ]; then
  echo "install_deps: cannot read $list" >&2
  exit 1
fi

wanted=()
while read -r pkg targets; do
  case "$pkg" in '' | '#'*) continue ;; esac
  targets=${targets%%#*}
  if [ -z "$target" ]; then
    wanted+=("$pkg")
    continue
  fi
  for t in $targets; do
    if [ "$t" = all ] || [ "$t" = "$target" ]; then
      wanted+=("$pkg")
      break
    fi
  done
done <"$list"

if [ $list_only -eq 1 ]; then
  [ ${#wanted[@]} -eq 0 ] || printf '%s\n' "${wanted[@]}"
  exit 0
fi

[ ${#wanted[@]} -eq 0 ] && exit 0

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install_deps: no dpkg-query on this system; make sure these are installed: ${wanted[*]}" >&2
  exit 0
fi

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)
  [ "$status" = installed ] || missing+=("$pkg")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "install_deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A package of another architecture (name:i386) needs that architecture added to
# dpkg (Debian multiarch) and the package lists read again.
for pkg in "${missing[@]}"; do
  case "$pkg" in
    *:*)
      arch=${pkg##*:}
      if [ "$arch" != "$(dpkg --print-architecture)" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        echo "install_deps: adding the architecture $arch"
        dpkg --add-architecture "$arch" && apt-get update || {
          echo "install_deps: could not add the architecture $arch" >&2
          exit 1
        }
      fi
      ;;
  esac
done
if ! apt-get install -y "${missing[@]}"; then
  apt-get update && apt-get install -y "${missing[@]}" || {
    echo "install_deps: could not install ${missing[*]}" >&2
    exit 1
  }
fi
