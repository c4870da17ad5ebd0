// The command line: version, help and the headless run.
#include "app/cli.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>


namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Both streams are captured in strings, so a row can check the exit code, the output and the
// errors of one call.
Outcome RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = app::RunCommandLine(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(CommandLine, VersionHelpAndRun) {
    struct Row {
        std::vector<std::string> args;
        int code;
        std::string inOut;
        std::string inErr;
    };
    // The row with 0.5 seconds has a valid duration, so it gets as far as the missing account; the
    // two rows after it fail on the duration itself.
    const Row rows[] = {
        {{"--version"}, 0, "herofield " HEROFIELD_EXPECTED_VERSION, ""},
        {{"--help"}, 0, "run", ""},
        {{}, 0, "Usage: herofield", ""},
        {{"run", "--seconds", "0.5"}, 2, "", "pass --account NAME"},
        {{"run", "--seconds", "0"}, 105, "", "must be more than 0"},
        {{"run", "--seconds", "soon"}, 105, "", "expected a number of seconds"},
        {{"fly"}, 109, "", "fly"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        const Outcome o = RunCli(row.args);
        EXPECT_EQ(o.code, row.code) << o.err;
        // An empty expected text is found in any string, so "" means the stream is not checked,
        // not that it must be empty.
        EXPECT_NE(o.out.find(row.inOut), std::string::npos) << o.out;
        EXPECT_NE(o.err.find(row.inErr), std::string::npos) << o.err;
    }
}

}  // namespace
