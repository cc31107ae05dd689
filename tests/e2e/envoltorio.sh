#!/bin/sh
# Started by WebKitWebDriver in place of the program: runs it and keeps its
# exit status in $DORVANE_STATUS, which the driver cannot report.
"$DORVANE" "$@"
status=$?
echo "$status" > "$DORVANE_STATUS"
exit "$status"
