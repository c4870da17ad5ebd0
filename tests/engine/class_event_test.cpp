// Class-wide events live in each world's registry.
#include "engine/class_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LeftTag;
using UserLeft = engine::ClassEvent<LeftTag, const std::string&>;

TEST(ClassEvent, OnePerWorld) {
    engine::World a({.name = "a"});
    engine::World b({.name = "b"});
    std::vector<std::string> heard;
    engine::Subscription inA = UserLeft::Get(a).Subscribe([&heard](const std::string& n) { heard.push_back("a:" + n); });
    engine::Subscription inB = UserLeft::Get(b).Subscribe([&heard](const std::string& n) { heard.push_back("b:" + n); });
    {
        engine::WorldScope scope(b);
        UserLeft::Get().Raise("kim");
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"b:kim"}));
}

}  // namespace
