#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test both programs.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# apt-get as root, without questions (the setting passes sudo through env). The system's own
# updates often hold the package manager's locks for a while after the machine starts: a run
# refused for a lock is tried again, for five minutes at most.
apt_get() {
  local start=$SECONDS errors
  errors=$(mktemp)
  until $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=60 "$@" 2>"$errors"; do
    if ! grep -q "Could not get lock\|Unable to lock\|Unable to acquire" "$errors" || ((SECONDS - start >= 300)); then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    [ -n "${told_wait:-}" ] || echo "Waiting for the package manager's lock ..." >&2
    told_wait=1
    sleep 5
  done
  cat "$errors" >&2
  rm -f "$errors"
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends \
  cmake g++ make pkg-config clang libclang-rt-14-dev \
  qt6-base-dev qt6-serialport-dev qt6-translations-l10n qt6-qpa-plugins libgl1-mesa-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  socat xvfb xauth fonts-dejavu-core dbus-daemon at-spi2-core evilwm >/dev/null
