#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# only when one of them is missing. Sourced by run.sh and test.sh.

VELLUMRY_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-svg-dev qt6-pdf-dev qt6-webengine-dev qt6-image-formats-plugins qt6-translations-l10n
  libqt6svg6 libgl-dev libxcb1-dev libfontconfig-dev
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool fonts-dejavu-core desktop-file-utils
  cups-client zip unzip xdg-utils dbus-daemon python3 libglib2.0-bin
  dosfstools fusefat
)

vellumry_install_deps() {
  local missing=()
  local p
  for p in "${VELLUMRY_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures and builds the tree in $1 with build type $2; further arguments
# go to CMake. The configure step runs every time (it takes a moment once
# the tree exists), so options given here hold for a tree configured before.
vellumry_build() {
  local dir="$1" type="$2"
  shift 2
  export CCACHE_BASEDIR="$VELLUMRY_ROOT"
  export CCACHE_NOHASHDIR=1
  cmake -S "$VELLUMRY_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" || return 1
  # Make the moc step rescan its headers: after a merge that adds headers with
  # Q_OBJECT, a stale autogen stamp can leave their meta-object code missing.
  find "$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
  cmake --build "$dir" --parallel "${VELLUMRY_JOBS:-$(nproc)}"
}
