#!/usr/bin/env bash
# Installs what is missing, builds, fills a demo hospital (once) and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
folder="${XDG_DATA_HOME:-$HOME/.local/share}/OPDRegistration/demo"
if [ ! -f "$folder/opd.sqlite" ]; then
  build/bin/opd-admin demo --database "sqlite:$folder"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the program under a virtual X server (xvfb-run)."
  exec xvfb-run -a build/bin/opd --database "sqlite:$folder"
fi
exec build/bin/opd --database "sqlite:$folder"
