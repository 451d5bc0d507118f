#!/bin/sh
# Checks that a Linux huesway-fade starts on any x86-64 Linux: read from its ELF headers, it asks
# the system for no program interpreter, no shared library and no versioned glibc symbol; then it
# is run once.
#   check-static.sh PROGRAM
program=$1
status=0
fail() {
  echo "$program: $1"
  status=1
}
command -v readelf >/dev/null 2>&1 || { echo "readelf is not installed"; exit 77; }
headers=$(readelf -hW "$program") || { echo "$program: not an ELF file"; exit 1; }
echo "$headers" | grep -q 'Machine: *Advanced Micro Devices X86-64' || fail "is not an x86-64 program"
readelf -lW "$program" | grep -q 'INTERP' && fail "names a program interpreter (the dynamic loader)"
needed=$(readelf -dW "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
[ -z "$needed" ] || fail "needs the shared libraries $needed"
versions=$(readelf -VW "$program" | grep -o 'GLIBC[A-Z]*_[0-9.]*' | sort -u | tr '\n' ' ')
[ -z "$versions" ] || fail "needs the symbol versions $versions"
# And it runs: a fade of two letters comes out as two coloured elements.
out=$("$program" --preset Blue-White Hi) || fail "exits with status $? on a plain fade"
case $out in
  '<Font Color=#'*'>H</font><Font Color=#'*'>i</font>') ;;
  *) fail "writes \"$out\" for a fade of Hi" ;;
esac
exit $status
