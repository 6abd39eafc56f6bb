# Sourced by the integration scripts: makes the directory "$1" hold a link to
# every program on the PATH but the CMake tools and ninja, so that a make run
# with PATH="$1" shows that it needs none of them. Returns 1 when cmake can
# still be found there.
path_without_cmake() {
  local bin=$1 dir program name
  mkdir -p "$bin"
  IFS=: read -r -a path_dirs <<<"$PATH"
  for dir in "${path_dirs[@]}"; do
    [ -d "$dir" ] || continue
    for program in "$dir"/*; do
      name=$(basename "$program")
      case "$name" in cmake | ctest | cpack | ccmake | ninja) continue ;; esac
      [ -x "$program" ] && [ ! -e "$bin/$name" ] && ln -s "$program" "$bin/$name"
    done
  done
  ! PATH=$bin command -v cmake >/dev/null
}
