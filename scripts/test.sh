#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
source "$(dirname "$0")/environment.sh"
"$racine/scripts/install.sh"
construire
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
