// The built program ended by SIGTERM from outside while it plays, as a service manager or a
// shell's kill would: it saves and quits like a quit, and says so in its exit code.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "platform/database/database_server.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

namespace db = platform::database;

class Program {
public:
    explicit Program(std::vector<std::string> args) {
        args.insert(args.begin(), HEROFIELD_BINARY);
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        // The program starts as from a shell: the stop signals neither blocked nor ignored, whatever
        // the test runner does with them.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &stops);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ), 0);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        out = pipe[0];
    }
    ~Program() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Wait();
        }
        ::close(out);
    }
    // Reads the output until it holds `text` or the time runs out.
    bool ReadUntil(const std::string& text, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (output.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
        }
        return true;
    }
    // The exit code, reading the rest of the output; -1 when a signal ended it.
    int Wait() {
        while (ReadSome(10'000)) {
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Signal(int signal) const { ::kill(pid, signal); }
    std::string output;

private:
    bool ReadSome(int timeoutMillis) {
        pollfd ready{out, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMillis) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n <= 0) return false;
        output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    pid_t pid = -1;
    int out = -1;
};

TEST(ProgramSignal, SigtermWhilePlayingSavesAndQuits) {
    testing_support::TempDir data;
    Program game({"--data-dir", data.path().string(), "run", "--account", "sig", "--nickname", "Sig1", "--seconds",
                  "1000000"});
    ASSERT_TRUE(game.ReadUntil("entered the field\n", std::chrono::seconds(120))) << game.output;
    // Long enough on the field for the quit's save of the last activity to differ from the login.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 128 + SIGTERM) << game.output;
    EXPECT_NE(game.output.find("SIGTERM received: saving and quitting"), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("herofield: played "), std::string::npos) << game.output;

    engine::SystemUtcClock clock;
    const nlohmann::json users =
        db::DatabaseServer::Open(clock, db::DatabaseServer::FileIn(data.path()))->Dump(db::Path::Parse("users"));
    ASSERT_EQ(users.size(), 1u);
    const nlohmann::json& sessions = users.begin().value()["account"]["sessions"];
    EXPECT_GT(sessions["lastActivityAt"], sessions["lastLoginAt"]) << sessions.dump();
}

}  // namespace
