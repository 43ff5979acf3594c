#!/usr/bin/env bash
# make install and make uninstall. install puts what make build built under DESTDIR and
# PREFIX with cmake --install, and never builds. A trial install into a scratch folder
# first tells which files go where, so that the record, written before the real install,
# names every file with its SHA-256 and every folder the install makes. uninstall works
# from that record alone and only for the DESTDIR and PREFIX it names: it removes the
# files that are still as installed, then the folders the install made, once empty.
#
#     DALTROVE_BUILD=build DALTROVE_PREFIX=/usr/local [DALTROVE_DESTDIR=stage] \
#         [DALTROVE_PREFIX_GIVEN=yes] scripts/install.sh install|uninstall
#
# The record, BUILD/install_record.txt, is one entry a line: "destdir PATH" (empty for
# none), "prefix PATH", "folder PATH" (deepest first) and "file SHA256 PATH", each PATH
# whole, DESTDIR included.
set -euo pipefail

action=${1:-}
build=${DALTROVE_BUILD:-build}
prefix=${DALTROVE_PREFIX:-/usr/local}
destdir=${DALTROVE_DESTDIR:-}
record="$build/install_record.txt"
scratch=""

fail() {
  echo "make $action: $*" >&2
  exit 1
}

# A path as a one-line message shows it: as it is, or quoted with its control characters
# escaped.
shown() {
  if [[ $1 == *[[:cntrl:]]* ]]; then printf '%q' "$1"; else printf '%s' "$1"; fi
}

# DESTDIR as an absolute path, so that the record holds where the files went whatever the
# folder make runs in; empty (or /) for none.
absolute_destdir() {
  local path=$1
  [ -z "$path" ] && return 0
  path=$(realpath -ms -- "$path")
  [ "$path" = / ] || printf '%s' "$path"
}

# The value of one kind of entry in the record.
recorded() {
  local line
  while IFS= read -r line; do
    if [ "${line%% *}" = "$1" ]; then
      printf '%s' "${line#* }"
      return 0
    fi
  done <"$record"
}

# A destination's DESTDIR as a message names it.
described() {
  if [ -n "$1" ]; then printf 'DESTDIR=%s' "$(shown "$1")"; else printf 'no DESTDIR'; fi
}

install() {
  if [ ! -f "$build/cmake_install.cmake" ] || [ ! -x "$build/daltrove" ]; then
    fail "nothing is built in $(shown "$build")/: run make build first"
  fi
  [[ $prefix == /* ]] || fail "PREFIX must be an absolute path, not $(shown "$prefix")"
  for value in "$prefix" "$destdir"; do
    [[ $value == *[[:cntrl:]]* ]] && fail "$(shown "$value") holds a control character"
  done
  prefix=$(realpath -ms -- "$prefix")
  destdir=$(absolute_destdir "$destdir")

  scratch=$(mktemp -d "${TMPDIR:-/tmp}/daltrove-install-XXXXXX")
  trap '[ -z "$scratch" ] || rm -rf -- "$scratch"' EXIT
  DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null
  local files=()
  mapfile -t files <"$build/install_manifest.txt"

  # The folders that do not exist yet, found before anything is installed. A reinstall
  # to the same place keeps the folders the first install made.
  local folders=() path dir
  if [ -n "$destdir" ] && [ ! -d "$destdir" ]; then folders+=("$destdir"); fi
  for path in "${files[@]}"; do
    [ -n "$path" ] || continue
    dir=$(dirname -- "$path")
    while [ "$dir" != / ]; do
      [ -d "$destdir$dir" ] || folders+=("$destdir$dir")
      dir=$(dirname -- "$dir")
    done
  done
  if [ -f "$record" ]; then
    local line
    if [ "$(recorded destdir)" = "$destdir" ] && [ "$(recorded prefix)" = "$prefix" ]; then
      while IFS= read -r line; do
        [ "${line%% *}" = folder ] && folders+=("${line#* }")
      done <"$record"
    else
      echo "make install: $(shown "$build")/ was installed with $(described "$(recorded destdir)")" \
        "and PREFIX=$(shown "$(recorded prefix)") before; that install is no longer recorded"
    fi
  fi

  {
    echo "destdir $destdir"
    echo "prefix $prefix"
    if [ ${#folders[@]} -gt 0 ]; then
      # Deepest first, each once, so that uninstall can remove them in this order.
      printf '%s\n' "${folders[@]}" | awk -F/ '{ print NF "\t" $0 }' | sort -t "$(printf '\t')" \
        -k1,1nr -k2 -u | cut -f2- | sed 's/^/folder /'
    fi
    for path in "${files[@]}"; do
      [ -n "$path" ] || continue
      echo "file $(sha256sum <"$scratch$path" | cut -d ' ' -f 1) $destdir$path"
    done
  } >"$record.new"
  mv -f -- "$record.new" "$record"

  DESTDIR=$destdir cmake --install "$build" --prefix "$prefix"
}

uninstall() {
  [ -f "$record" ] || fail "nothing was installed from $(shown "$build")/ by make install"
  local installed_destdir installed_prefix given
  installed_destdir=$(recorded destdir)
  installed_prefix=$(recorded prefix)
  given=$(absolute_destdir "$destdir")
  if [ "$given" != "$installed_destdir" ]; then
    fail "$(shown "$build")/ was installed with $(described "$installed_destdir")," \
      "and this uninstall has $(described "$given"): nothing removed"
  fi
  if [ -n "${DALTROVE_PREFIX_GIVEN:-}" ] &&
    [ "$(realpath -ms -- "$prefix")" != "$installed_prefix" ]; then
    fail "$(shown "$build")/ was installed with PREFIX=$(shown "$installed_prefix")," \
      "and this uninstall has PREFIX=$(shown "$prefix"): nothing removed"
  fi

  local line kind rest sum path
  while IFS= read -r line; do
    kind=${line%% *}
    rest=${line#* }
    [ "$kind" = file ] || continue
    sum=${rest%% *}
    path=${rest#* }
    [ -e "$path" ] || [ -L "$path" ] || continue
    if [ -f "$path" ] && [ ! -L "$path" ] &&
      [ "$(sha256sum <"$path" | cut -d ' ' -f 1)" = "$sum" ]; then
      echo "-- Removing: $(shown "$path")"
      rm -f -- "$path"
    else
      echo "make uninstall: kept $(shown "$path"): it is no longer the file installed"
    fi
  done <"$record"
  while IFS= read -r line; do
    [ "${line%% *}" = folder ] || continue
    rmdir -- "${line#* }" 2>/dev/null || true
  done <"$record"
  rm -f -- "$record"
}

case "$action" in
  install) install ;;
  uninstall) uninstall ;;
  *)
    echo "usage: $0 install|uninstall" >&2
    exit 2
    ;;
esac
