#!/bin/sh
# Checks that the engine's layers depend only downwards
#   board -> moves -> eval -> search -> frontend
# and that no file reads itself back through others, by what the compiler reads
# and links, not by the text of the include lines:
#
# 1. Includes: the preprocessor's own list of every project header a source or
#    header file reads, directly or through others (c++ -MM), in whatever way the
#    include is written. Each must lie in the file's layer or a layer before it
#    (a layer's sub-folders, such as src/search/clock, belong to it).
# 2. Loops: a header and its source make one room; no room may read another that
#    reads it back, directly or through a chain of rooms, in any folder.
# 3. Symbols (when a build's object files are given): every symbol an object file
#    of a layer needs from another object file (nm's undefined symbols) must be
#    defined in its own layer or a layer before it, so that a record declared low
#    but defined high does not pass. There is no exception: the search reaches the
#    front end only through the function pointers of search/search_host.h.
#
# Prints each upward dependency and each loop, and fails when there is one.
#
#   tools/check_layers.sh [SOURCE_DIR [OBJECT_DIR]]
#
# SOURCE_DIR defaults to the checkout this script is in; OBJECT_DIR is the
# directory that holds the engine library's object files as src/<layer>/.../*.o
# (CMake: <build>/CMakeFiles/quolm_core.dir). NM names the nm to use (default
# gcc-nm, which also reads link-time-optimisation objects); CXX the compiler.
set -u
root=${1:-$(dirname "$0")/..}
objects=${2:-}
layers="board moves eval search frontend"
cxx=${CXX:-c++}
nm=${NM:-gcc-nm}

if [ ! -d "$root/src" ]; then
    echo "check_layers: no src/ under $root" >&2
    exit 2
fi
for layer in $layers; do
    [ -d "$root/src/$layer" ] || { echo "check_layers: missing layer $root/src/$layer" >&2; exit 2; }
done

# The rank of a layer (1 = board), 0 for a path outside the layers.
rank() {
    i=1
    for l in $layers; do
        [ "$1" = "$l" ] && { echo $i; return; }
        i=$((i + 1))
    done
    echo 0
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bad=0

# --- 1. what the preprocessor reads ----------------------------------------
(cd "$root" && find src -name '*.h' -o -name '*.cpp') | sort >"$work/files"
[ -s "$work/files" ] || { echo "check_layers: no sources under $root/src" >&2; exit 2; }
(cd "$root" && xargs -P 4 -n 16 sh -c '
    for f; do '"$cxx"' -std=c++20 -Isrc -x c++ -MM -MT "$f" "$f" || echo "$f: MM-FAILED"; done' sh \
    <"$work/files") | sed -e ':a' -e '/\\$/N; s/\\\n//; ta' >"$work/deps"
if grep -q 'MM-FAILED' "$work/deps"; then
    echo "check_layers: the compiler could not read every file" >&2
    exit 2
fi
# One awk over the whole list: a shell loop here would start two processes for
# every dependency of every file.
awk -v layers="$layers" '
    BEGIN { n = split(layers, l, " "); for (i = 1; i <= n; ++i) rank[l[i]] = i }
    function rankOf(path,   part) { split(path, part, "/"); return (part[2] in rank) ? rank[part[2]] : 0 }
    {
        file = $1; sub(/:$/, "", file)
        split(file, part, "/"); layer = part[2]; own = rankOf(file)
        for (i = 2; i <= NF; ++i) {
            dep = $i
            if (dep !~ /^src\// || dep == file) continue
            r = rankOf(dep)
            if (r == 0 || r > own) { print file ": " layer " reads " dep; bad = 1 }
        }
    }
    END { exit bad }' "$work/deps" && bad=0 || bad=1
echo "$bad" >"$work/bad"

# --- 2. no include loop ------------------------------------------------------
# A room is a header with its source (src/search/clock/clock.h and .cpp); room A
# reads room B when a file of A reads a header of B, through whatever path. No
# room may read itself back through others, inside a layer or across its
# folders: a depth-first walk over the rooms names each loop it meets.
awk '
    function room(path) { sub(/\.(h|cpp)$/, "", path); return path }
    function walk(v,   n, k, next_, w, i, text) {
        state[v] = 1
        path[++depth] = v
        n = split(out[v], next_, " ")
        for (k = 1; k <= n; ++k) {
            w = next_[k]
            if (state[w] == 1) {
                text = ""
                for (i = depth; i >= 1 && path[i] != w; --i) text = " -> " path[i] text
                print "check_layers: include loop: " w text " -> " w
                bad = 1
            } else if (state[w] == 0) {
                walk(w)
            }
        }
        --depth
        state[v] = 2
    }
    {
        file = $1; sub(/:$/, "", file)
        a = room(file)
        if (!(a in state)) { state[a] = 0; names[++count] = a }
        for (i = 2; i <= NF; ++i) {
            if ($i !~ /^src\//) continue
            b = room($i)
            if (b == a || ((a, b) in edge)) continue
            edge[a, b] = 1
            out[a] = out[a] " " b
        }
    }
    END {
        # Rooms in order of their names, so that the report is the same every run.
        for (i = 2; i <= count; ++i)
            for (j = i; j > 1 && names[j - 1] > names[j]; --j) { t = names[j]; names[j] = names[j - 1]; names[j - 1] = t }
        for (i = 1; i <= count; ++i) if (state[names[i]] == 0) walk(names[i])
        exit bad
    }' "$work/deps" || echo 1 >"$work/bad"

# --- 3. what the object files need from each other ---------------------------
if [ -n "$objects" ]; then
    found=0
    for layer in $layers; do
        for o in $(find "$objects/src/$layer" -name '*.o' 2>/dev/null | sort); do
            # An object whose source is gone (renamed since the build) is left out.
            source=${o#"$objects"/}
            source=${source%.o}
            [ -f "$root/$source" ] || continue
            found=1
            # Defined symbols (any kind but U), with the layer that defines them.
            "$nm" "$o" 2>/dev/null | awk -v r="$(rank "$layer")" 'NF == 3 && $2 != "U" {print $3, r}' >>"$work/defs"
            "$nm" "$o" 2>/dev/null | awk -v r="$(rank "$layer")" -v f="${o#"$objects"/}" \
                'NF == 2 && $1 == "U" {print $2, r, f}' >>"$work/needs"
        done
    done
    if [ "$found" -eq 0 ]; then
        echo "check_layers: no object files under $objects/src" >&2
        exit 2
    fi
    # The lowest layer that defines each symbol (inline functions are defined in many).
    sort -k1,1 -k2,2n "$work/defs" | awk '!seen[$1]++' >"$work/lowest"
    touch "$work/needs"
    awk '
        NR == FNR { def[$1] = $2; next }
        ($1 in def) && def[$1] > $2 {
            cmd = "echo " $1 " | c++filt"; cmd | getline name; close(cmd)
            print $3 ": needs " name " from a later layer"; bad = 1
        }
        END { exit bad }' "$work/lowest" "$work/needs" || echo 1 >"$work/bad"
fi

if [ "$(cat "$work/bad")" -ne 0 ]; then
    echo "check_layers: dependencies must point down ($layers), and no include may loop" >&2
    exit 1
fi
echo "check_layers: every include${objects:+ and every symbol} points down ($layers), and no include loops"
