# Shared by scripts/demo, scripts/test and scripts/sanitize: installs what the
# build needs on a Debian 12 machine (as root, through apt-get) and builds
# into build/.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
    tmux locales python3 python3-dbfread python3-dbf shapelib hyperfine cups-client
    time
)
# Only the fault checks (scripts/sanitize) build with clang: a first
# scripts/demo does not wait for it.
SANITIZE_PACKAGES=(clang libclang-rt-14-dev llvm)
# Only the tests drive a browser (the web export's pages in headless
# Chromium): a first scripts/demo does not wait for it.
BROWSER_PACKAGES=(chromium chromium-driver python3-selenium)

# install_packages [PACKAGE...]: installs what is missing of PACKAGES and
# the packages named.
install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build_all [TARGET...]: builds the named targets, or everything. The
# CMake options in BUILD_OPTIONS (set by the calling script) are given at
# every run, so a build/ configured earlier with other values follows them.
# Under TIPSMITH_WERROR=1 (as CI runs) compiler warnings are errors.
BUILD_OPTIONS=()
build_all() {
    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    local options=("${BUILD_OPTIONS[@]}")
    [ "${TIPSMITH_WERROR:-0}" = 1 ] && options+=(-DTIPSMITH_WERROR=ON)
    if [ ! -f "$BUILD/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$BUILD" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            "${options[@]}" >/dev/null
    elif [ ${#options[@]} -gt 0 ]; then
        cmake -B "$BUILD" "${options[@]}" >/dev/null
    fi
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$BUILD" -j "$(nproc)" "${targets[@]}"
}
