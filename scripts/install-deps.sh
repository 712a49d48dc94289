#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Idempotent: apt-get runs only
# when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libfontconfig-dev libharfbuzz-dev libfribidi-dev libunibreak-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  libcurl4-openssl-dev ca-certificates libssl-dev uuid-dev libsqlite3-dev
  nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcadical-dev libboost-dev
  clang libclang-rt-14-dev clang-format
  xvfb xdotool x11-apps libx11-dev
  jq time
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -ne 0 ]; then
  echo "error: missing packages (${missing[*]}) and not root; install them or run as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
