#!/bin/bash
# "make install", "make uninstall" and "make deb" on a clean copy of the
# repository, with an engine built before (no third build of it here):
#
#   tests/integration/install_package.sh SOURCE_DIR ENGINE
#
# 1. make install into a DESTDIR, with the default PREFIX and with another:
#    the engine, the book, the manual page and the README where they belong,
#    and the engine, started from an empty directory as a GUI starts it,
#    plays the installed book's move. A book.bin in the working directory
#    comes first, the UCI option BookFile names another (relative to the
#    working directory), and OwnBook false still turns the book off.
# 2. make uninstall removes every file installed, and the package's own
#    directories with them.
# 3. make install and make deb run with no CMake tool or ninja on the PATH,
#    and the Debian packages they ask for are only make, the compiler, the
#    engine's tablebase library, polyglot (the book) and dpkg-dev (the
#    package's dependencies).
# 4. The author is named the same in the package's control and copyright
#    files, the manual page, the console's help and the UCI "id author".
# 5. make deb gives a package whose control file names the package, version,
#    architecture and its dependencies (libc and the tablebase library
#    libfathom1), whose contents (dpkg-deb -c) are the
#    same layout under /usr, and whose engine, unpacked, finds its book.
set -u

source_dir=$(cd "$1" && pwd)
engine=$(realpath "$2")

work=$(mktemp -d "${TMPDIR:-/tmp}/quolm-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z | xargs -0 tar -cf - --no-recursion 2>/dev/null) | tar -xf - -C "$tree"
else
  (cd "$source_dir" && tar -cf - --exclude=./build --exclude=./run .) | tar -xf - -C "$tree"
fi

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

source "$(dirname "$0")/path_without_cmake.sh"
bin=$work/bin
path_without_cmake "$bin" || fail "cmake is still on the test's PATH"
for target in book deb; do
  for pkg in $("$tree/tools/install_deps.sh" --list $target); do
    case "$pkg" in g++ | make | polyglot | dpkg-dev | libfathom-dev:*) ;; *) fail "the $target target asks for the package $pkg" ;; esac
  done
done

author=$(printf 'uci\nquit\n' | "$engine" | sed -n 's/^id author //p')
[ -n "$author" ] || fail "no id author"
help_author=$(printf 'help\nquit\n' | "$engine" | sed -n 's/^written by //p')
[ "$help_author" = "$author" ] || fail "help says written by '$help_author', UCI says '$author'"
control_author=$(sed -n 's/^Maintainer: \(.*\) <.*/\1/p' "$tree/doc/debian/control")
[ "$control_author" = "$author" ] || fail "the package's Maintainer is '$control_author', UCI says '$author'"
grep -q "^Copyright: [0-9]* $author\$" "$tree/doc/debian/copyright" || fail "the copyright file names another author"
man_author=$(sed -n '/^\.SH AUTHOR/{n;p}' "$tree/doc/quolm.6")
[ "$man_author" = "$author." ] || fail "the manual page's AUTHOR is '$man_author', UCI says '$author'"

# The move the engine plays at once from its book in a game on a clock, or
# what it answered instead. Runs in the given directory.
book_move() {
  local dir=$1 program=$2 extra=${3:-}
  (cd "$dir" && printf 'uci\n%bposition startpos\ngo wtime 60000 btime 60000\nquit\n' "$extra" |
    timeout 60 "$program" 2>&1) | sed -n 's/^info string book move \([a-h1-8qrbn]*\)$/\1/p'
}

# The first move of the shipped book from the initial position, as the engine
# under test plays it from the book built here.
make -C "$tree" --no-print-directory run/book.bin >"$work/book.log" 2>&1 || {
  fail "the book could not be built:"
  tail -n 20 "$work/book.log"
  exit 1
}

# A book of one record for the initial position: b1a3, which the shipped book
# never plays.
own=$work/own
mkdir -p "$own"
printf '\x46\x3b\x96\x18\x16\x91\xfc\x9c\x00\x50\x00\x01\x00\x00\x00\x00' >"$own/book.bin"

empty=$work/empty
mkdir -p "$empty"
for prefix in /usr/local /opt/chess; do
  dest=$work/dest$(tr / _ <<<"$prefix")
  root=$dest$prefix
  if ! PATH=$bin make -C "$tree" --no-print-directory install DESTDIR="$dest" PREFIX="$prefix" \
    INSTALL_ENGINE="$engine" >"$work/install.log" 2>&1; then
    fail "make install PREFIX=$prefix failed:"
    tail -n 20 "$work/install.log"
    continue
  fi
  for entry in "755 games/quolm" "644 share/games/quolm/book.bin" "644 share/man/man6/quolm.6" \
    "644 share/doc/quolm/README.md"; do
    read -r mode file <<<"$entry"
    [ -f "$root/$file" ] || { fail "PREFIX=$prefix: no $file"; continue; }
    [ "$(stat -c %a "$root/$file")" = "$mode" ] || fail "PREFIX=$prefix: $file has mode $(stat -c %a "$root/$file")"
  done
  cmp -s "$root/share/games/quolm/book.bin" "$tree/run/book.bin" || fail "PREFIX=$prefix: the book differs"
  found=$(find "$dest" -type f | wc -l)
  [ "$found" -eq 4 ] || fail "PREFIX=$prefix: $found files installed, expected 4"

  move=$(book_move "$empty" "$root/games/quolm")
  [ -n "$move" ] || fail "PREFIX=$prefix: run from an empty directory, the engine found no book"
  [ "$(book_move "$own" "$root/games/quolm")" = b1a3 ] ||
    fail "PREFIX=$prefix: the working directory's book.bin did not come first"
  [ -z "$(book_move "$empty" "$root/games/quolm" 'setoption name OwnBook value false\n')" ] ||
    fail "PREFIX=$prefix: OwnBook false did not turn the installed book off"
  [ "$(book_move "$empty" "$root/games/quolm" 'setoption name BookFile value ../own/book.bin\n')" = b1a3 ] ||
    fail "PREFIX=$prefix: BookFile, relative to the working directory, was not used"

  if ! make -C "$tree" --no-print-directory uninstall DESTDIR="$dest" PREFIX="$prefix" >"$work/uninstall.log" 2>&1; then
    fail "make uninstall PREFIX=$prefix failed:"
    tail -n 20 "$work/uninstall.log"
  fi
  left=$(find "$dest" -type f -o -type d -name quolm)
  [ -z "$left" ] || fail "PREFIX=$prefix: make uninstall left $left"
  echo "PREFIX=$prefix: installed, book found from an empty directory ($move), uninstalled"
done

# The package.
if ! PATH=$bin make -C "$tree" --no-print-directory deb DEB_ENGINE="$engine" >"$work/deb.log" 2>&1; then
  fail "make deb failed:"
  tail -n 20 "$work/deb.log"
  exit 1
fi
arch=$(dpkg --print-architecture)
version=$(sed -n 's/.*ENGINE_VERSION = "\([0-9.]*\).*/\1/p' "$tree/src/frontend/engine.h")
deb=$tree/build/deb/quolm_${version}_$arch.deb
[ -f "$deb" ] || { fail "no package $deb"; exit 1; }
for field in "Package quolm" "Version $version" "Architecture $arch" "Section games"; do
  read -r name value <<<"$field"
  [ "$(dpkg-deb -f "$deb" "$name")" = "$value" ] || fail "control: $name is '$(dpkg-deb -f "$deb" "$name")'"
done
[[ "$(dpkg-deb -f "$deb" Depends)" =~ ^libc6\ \(\>=\ [0-9.]+\),\ libfathom1\ \(\>=\ [0-9.]+\)$ ]] || fail "control: Depends is '$(dpkg-deb -f "$deb" Depends)'"
dpkg-deb -c "$deb" | awk '{print $1, $6}' | sed 's|^\(.\)[^ ]* |\1 |' >"$work/contents"
cat >"$work/expected" <<'LIST'
d ./
d ./usr/
d ./usr/games/
- ./usr/games/quolm
d ./usr/share/
d ./usr/share/doc/
d ./usr/share/doc/quolm/
- ./usr/share/doc/quolm/README.md
- ./usr/share/doc/quolm/changelog.gz
- ./usr/share/doc/quolm/copyright
d ./usr/share/games/
d ./usr/share/games/quolm/
- ./usr/share/games/quolm/book.bin
d ./usr/share/man/
d ./usr/share/man/man6/
- ./usr/share/man/man6/quolm.6.gz
LIST
diff -u "$work/expected" "$work/contents" >"$work/contents.diff" || {
  fail "dpkg-deb -c lists other contents:"
  cat "$work/contents.diff"
}
dpkg-deb -c "$deb" | grep '^-rwxr-xr-x root/root .* ./usr/games/quolm$' >/dev/null || fail "the engine is not root's, mode 755"
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
[ -n "$(book_move "$empty" "$unpacked/usr/games/quolm")" ] || fail "the packed engine, unpacked, found no book"
zcat "$unpacked/usr/share/man/man6/quolm.6.gz" | cmp -s - "$tree/doc/quolm.6" || fail "the packed manual page differs"
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$tree/doc/quolm.6" 2>&1)
  [ -z "$warnings" ] || fail "the manual page draws warnings: $warnings"
fi
[ $failed -eq 0 ] && echo "package $(basename "$deb"): control file and contents as expected; its engine finds its book"
exit $failed
