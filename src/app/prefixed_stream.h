// An output stream that hands each complete line to another stream with a prefix before it, so
// the lines of several worlds of one run can be told apart.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace app {

class PrefixedLineBuffer : public std::streambuf {
public:
    PrefixedLineBuffer(std::ostream& target, std::string prefix) : target(target), prefix(std::move(prefix)) {}
    // Writes out a line not ended yet.
    void FlushPartial();

protected:
    int overflow(int c) override;
    int sync() override;

private:
    std::ostream& target;
    std::string prefix;
    std::string line;
};

// REQUIRES: `target` outlives the stream.
class PrefixedStream : private PrefixedLineBuffer, public std::ostream {
public:
    PrefixedStream(std::ostream& target, std::string prefix)
        : PrefixedLineBuffer(target, std::move(prefix)), std::ostream(static_cast<PrefixedLineBuffer*>(this)) {}
    ~PrefixedStream() override { FlushPartial(); }
};

}  // namespace app
