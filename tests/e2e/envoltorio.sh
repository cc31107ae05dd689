#!/bin/sh
# Started by WebKitWebDriver in place of the program: runs it and keeps its
# exit status in $DORVANE_STATUS, which the driver cannot report. The file
# appears whole, by rename: the tests take its existence for the end, and an
# open-then-write could be read empty in between. The partial file is not
# named ".tmp": tests look for the program's leftover temporaries by that.
"$DORVANE" "$@"
status=$?
echo "$status" > "$DORVANE_STATUS.parcial"
mv -f "$DORVANE_STATUS.parcial" "$DORVANE_STATUS"
exit "$status"
