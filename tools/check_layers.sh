#!/bin/sh
# Checks that every include of the engine's sources points down the layers
#   board -> moves -> eval -> search -> frontend
# a file may include headers of its own layer and of the layers before it,
# never of a later one. Prints each upward include and fails when there is one.
#
#   tools/check_layers.sh [SOURCE_DIR]    (default: the checkout this script is in)
set -u
root=${1:-$(dirname "$0")/..}
layers="board moves eval search frontend"

if [ ! -d "$root/src" ]; then
    echo "check_layers: no src/ under $root" >&2
    exit 2
fi

bad=0
lower=""
for layer in $layers; do
    lower="$lower $layer"
    dir="$root/src/$layer"
    [ -d "$dir" ] || { echo "check_layers: missing layer $dir" >&2; exit 2; }
    # Every quoted include of the layer's files names a folder of src/.
    for file in "$dir"/*.h "$dir"/*.cpp; do
        [ -f "$file" ] || continue
        grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | {
            found=0
            while IFS= read -r line; do
            target=$(printf '%s\n' "$line" | sed 's/^[^"]*"\([^"]*\)".*/\1/')
            folder=${target%%/*}
                if [ "$folder" = "$target" ]; then
                    echo "${file#"$root"/}:${line%%:*}: include without its folder: $target"
                    found=1
                    continue
                fi
                case " $lower " in
                    *" $folder "*) ;;
                    *)
                        echo "${file#"$root"/}:${line%%:*}: $layer includes $target"
                        found=1
                        ;;
                esac
            done
            exit $found
        } || bad=1
    done
done

if [ "$bad" -ne 0 ]; then
    echo "check_layers: includes must point down: $layers" >&2
    exit 1
fi
echo "check_layers: every include points down ($layers)"
