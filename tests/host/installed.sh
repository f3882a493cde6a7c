#!/usr/bin/env bash
# Installs a build, builds modules_host against the installed package, and runs it in the memory debug mode.
# What it prints is left in BUILD_DIR/modules_host.txt.
#   installed.sh BUILD_DIR [TOOLCHAIN_FILE]
set -euo pipefail
build=$1 here=$(dirname "$(realpath "$0")")
prefix=$build/installed host=$build/host

rm -rf "$prefix" "$host"
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$here/package" -B "$host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" ${2:+--toolchain "$2"} >/dev/null
cmake --build "$host"

if [[ -n ${2:-} ]]; then
  cp "$prefix/bin/ormix.dll" "$host"
  run=("$here/../../scripts/wine" "$build" "$host/modules_host.exe")
else
  flags=$(PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name ormix.pc)") pkg-config --cflags --libs ormix)
  # shellcheck disable=SC2086
  cc -std=c99 "$here/modules_host.c" "$here/module_cases.c" $flags -o "$host/by_pkg_config"
  run=("$host/modules_host")
fi

ZNT_VideoManage_MODE=1 "${run[@]}" "$here/../data" | tr -d '\r' | tee "$build/modules_host.txt"
! grep -q videomanager "$build/modules_host.txt"
