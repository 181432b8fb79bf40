#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "core/machine/BothCores.h"

namespace datolino {
namespace {

// A half that throws must not end the program: its exception reaches the caller, and only once
// the other half is done (its work lives on the caller's stack).
TEST(OnBothCores, HandsWhatEitherHalfThrowsToTheCallerOnceBothAreDone) {
    struct Case {
        bool firstThrows, secondThrows;
        const char* caught;  // nothing thrown: empty
    };
    const Case cases[] = {
        {false, false, ""}, {true, false, "erste"}, {false, true, "zweite"}, {true, true, "erste"}};
    for (const Case& c : cases) {
        std::atomic<int> done{0};
        const auto half = [&](bool throws, const char* name) {
            return [&done, throws, name] {
                ++done;
                if (throws) throw std::runtime_error(name);
            };
        };
        std::string caught;
        try {
            OnBothCores(half(c.firstThrows, "erste"), half(c.secondThrows, "zweite"));
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, c.caught) << c.firstThrows << c.secondThrows;
        EXPECT_EQ(done.load(), 2) << c.firstThrows << c.secondThrows;
    }
}

TEST(OnBothCores, ABadAllocInAHalfReachesTheCaller) {
    std::atomic<bool> otherDone{false};
    EXPECT_THROW(OnBothCores([&] { otherDone = true; }, [] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_TRUE(otherDone);
}

}  // namespace
}  // namespace datolino
