// The program's command line: global options, then one command. Each command lives in a file of
// its own with an Add...Command function that cli.cpp calls, so later commands slot in beside
// them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Returns the process exit code.
int RunCommandLine(int argc, char** argv);
// The same with the arguments after the program name and the streams to print to (tests), and
// the player's terminal (null: none, so nothing is asked).
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCommandLine(const std::vector<std::string>& args, std::istream* terminal, std::ostream& out, std::ostream& err);

}  // namespace app
