#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the game, and
# nothing when they are all there already. Run it, or source it from another
# script.
set -euo pipefail

rh_packages=(
  build-essential cmake ninja-build pkg-config
  libyaml-cpp-dev libglm-dev libstb-dev libsqlite3-dev libsdl2-dev
  libbullet-dev librecast-dev libtinygltf-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth mesa-utils libgl1-mesa-dri
)

rh_install_deps() {
  local missing=() package
  for package in "${rh_packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)" != "install ok installed" ]]; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi

  local sudo=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "deps: missing packages (${missing[*]}), and not root and no sudo to install them" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "deps: installing ${missing[*]}" >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
}

rh_install_deps
