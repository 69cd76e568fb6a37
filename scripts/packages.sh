#!/usr/bin/env bash
# The Debian packages ZARN needs to build, test and run.  Sourced by ./run and ./test.
# locales: the tests build a Russian locale from it, to save workbooks under one.
ZARN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libqcustomplot-dev
  libjpeg62-turbo-dev libxlsxwriter-dev
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth
  locales
)

# Installs whatever of ZARN_PACKAGES is missing.  Needs root (or sudo) only when
# something is actually missing.
zarn_install_packages() {
  local missing=()
  local p
  for p in "${ZARN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
