#!/bin/sh
# expect_problems.sh LINTER FIXTURE: the linter must fail on the fixture's content and print
# every line of FIXTURE/expected.txt (as fixed text); no problem may name the objects whose
# names end in "Good".
linter=$1
fixture=$2
out=$("$linter" "$fixture")
status=$?
if [ "$status" -ne 1 ]; then
    echo "expected exit 1, got $status"; echo "$out"; exit 1
fi
failed=0
while IFS= read -r line; do
    [ -z "$line" ] && continue
    if ! printf '%s\n' "$out" | grep -qF -- "$line"; then
        echo "missing: $line"; failed=1
    fi
done < "$fixture/expected.txt"
if printf '%s\n' "$out" | grep -q 'Good)'; then
    echo "a clean object was reported:"; printf '%s\n' "$out" | grep 'Good)'; failed=1
fi
[ "$failed" -eq 0 ] || { echo "--- linter output"; echo "$out"; }
exit $failed
