#!/usr/bin/env bash
# The layers' include rule: platform <- ui <- app. Code in platform/ (its hosts too) includes
# nothing of ui/ or app/, code in ui/ nothing of app/, and the tests of a layer, with their
# harness, keep to their layer's rule. Prints every upward include and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

found=0

# upward LAYERS PATH...: every include of a header under one of LAYERS (as "ui|app") made
# in a source or header file under PATH.
upward() {
  local layers=$1
  shift
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($layers)/" "$@" || true)
  # The terminal probe is a program of the toolkit, built for the end-to-end tests.
  hits=$(grep -v '^tests/terminal/TerminalProbe\.cpp:' <<<"$hits" || true)
  if [ -n "$hits" ]; then
    echo "$hits"
    found=1
  fi
}

upward 'ui|app' platform tests/platform tests/terminal tests/support/Harness.h \
  tests/support/Harness.cpp
upward 'app' ui tests/ui tests/support/ToolkitRun.h tests/support/ToolkitRun.cpp

if [ "$found" -ne 0 ]; then
  echo "check-layers: upward includes above; platform <- ui <- app" >&2
  exit 1
fi
