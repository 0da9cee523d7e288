# Shared by the scripts: where the tree is and how to configure a build.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${SKYLINE_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# configure DIR BUILD_TYPE [extra cmake args...]
configure() {
  local dir="$1" type="$2"
  shift 2
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"
    return 1
  }
}
