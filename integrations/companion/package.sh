#!/usr/bin/env bash
# Builds the archive Companion imports (Connections → Import module):
# integrations/companion/zq770-processor-VERSION.tgz.
set -euo pipefail
cd "$(dirname "$0")"
[ -d node_modules ] || npm ci --no-audit --no-fund
npx --no-install companion-module-build
ls -1 ./*.tgz
