// The program's command line: parses arguments and runs the chosen command.
#pragma once

namespace app {

// Returns the process exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace app
