#!/usr/bin/env bash
# Installs the Debian packages in scripts/packages.txt that are missing.
# Idempotent and quick when everything is there already; says what it does,
# since a first install takes minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$here/packages.txt"
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package in scripts/packages.txt is installed"
  exit 0
fi
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
echo "install-deps: Debian packages to install (${#missing[@]}): ${missing[*]}"
echo "install-deps: updating the package lists (apt-get update) ..."
$SUDO apt-get update -qq
echo "install-deps: downloading and installing (this can take several minutes) ..."
start=$SECONDS
# One line per package as it is set up, instead of apt's full output.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" \
  | { grep --line-buffered -E '^Setting up ' || true; } \
  | sed -u 's/^Setting up /install-deps: set up /'
echo "install-deps: done in $((SECONDS - start)) s"
