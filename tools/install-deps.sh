#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test both programs.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
  cmake g++ make pkg-config clang libclang-rt-14-dev \
  qt6-base-dev qt6-serialport-dev qt6-translations-l10n qt6-qpa-plugins libgl1-mesa-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  socat xvfb xauth fonts-dejavu-core dbus-daemon at-spi2-core evilwm >/dev/null
