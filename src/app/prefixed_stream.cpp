// Prefixed lines.
#include "app/prefixed_stream.h"

namespace app {

// Collects characters, which all arrive through overflow as no put area is set, and writes prefix
// and line at each newline.
int PrefixedLineBuffer::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') {
        target << prefix << line << '\n';
        line.clear();
    } else {
        line.push_back(static_cast<char>(c));
    }
    return c;
}

// An unfinished line stays held back.
int PrefixedLineBuffer::sync() {
    target.flush();
    return 0;
}

void PrefixedLineBuffer::FlushPartial() {
    if (line.empty()) return;
    target << prefix << line;
    line.clear();
    target.flush();
}

}  // namespace app
