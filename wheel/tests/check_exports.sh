#!/bin/sh
# Fails unless the shared library's dynamic symbol table defines exactly
# UFAGPIHOUSEWHEEL.
#   check_exports.sh NM LIBRARY
set -eu
got=$("$1" -D --defined-only "$2" | awk '{ print $NF }' | sort)
if [ "$got" != "UFAGPIHOUSEWHEEL" ]; then
  echo "wanted exactly UFAGPIHOUSEWHEEL defined in $2, got:"
  echo "$got"
  exit 1
fi
echo "$2 defines UFAGPIHOUSEWHEEL and nothing else"
