// The program's entry: start-up, the kind of run, then the application.
#pragma once

namespace dorvane::host {

// Runs the program with the process's arguments; answers the exit status:
// 0 (window closed, nothing to do, handed over), 1 (a failed automated run;
// the watchdog exits on its own), 101 (the application could not run).
int run(int argc, char** argv);

}  // namespace dorvane::host
