#!/bin/sh
# Fails when an object file of the wheel holds a floating-point instruction:
# an x87 instruction (mnemonics f...) or any use of the SSE/AVX registers.
#   check_integer_only.sh OBJDUMP OBJECT...
set -eu
objdump=$1
shift
status=0
for o in "$@"; do
  hits=$("$objdump" -d --no-show-raw-insn "$o" | awk -F'\t' '
    NF >= 2 && $1 ~ /^ *[0-9a-f]+:$/ {
      split($2, w, " ")
      if (w[1] ~ /^f/ || $2 ~ /%[xyz]mm[0-9]/) print $0
    }')
  if [ -n "$hits" ]; then
    echo "floating point in $o:"
    echo "$hits" | head -20
    status=1
  fi
done
[ $status = 0 ] && echo "$# objects, integer instructions only"
exit $status
