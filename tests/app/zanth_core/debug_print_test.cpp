// The throttled debug print on the manual clock: a burst goes out a chunk at a time, in order,
// nothing lost; long lines wrap at the width with their indentation.

#include "common/manual_timers.h"
#include "zanth_core/debug_print.h"

#include <gtest/gtest.h>

using namespace zanth;

namespace {

TEST(ThrottledDebugPrint, ABurstGoesOutAChunkPerSecondInOrder) {
    testing_support::ManualTimers timers;
    QStringList out;
    ThrottledDebugPrint print([&](const QString& line) { out << line; });
    const QString fiveK(5000, QLatin1Char('a'));
    // The third line starts below the chunk's size and goes out whole; the fourth waits.
    print.print(fiveK + "\n" + fiveK + "\n" + fiveK + "\nfourth");
    EXPECT_EQ(out.size(), 3);
    print.print("fifth");
    EXPECT_EQ(out.size(), 3) << "a later line never overtakes a waiting one";
    timers.advance(ThrottledDebugPrint::kPause - std::chrono::milliseconds(1));
    EXPECT_EQ(out.size(), 3);
    timers.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(out.mid(3), QStringList({"fourth", "fifth"}));
    EXPECT_EQ(print.pendingLines(), 0);

    // A quiet second gives a full chunk again.
    timers.advance(ThrottledDebugPrint::kPause);
    out.clear();
    print.print(fiveK + "\n" + fiveK + "\nnow");
    EXPECT_EQ(out.size(), 3);

    // Inside that chunk's second the next line waits; a flush lets it out at once.
    print.print(fiveK + "\n" + fiveK);
    EXPECT_EQ(print.pendingLines(), 1);
    print.flush();
    EXPECT_EQ(out.size(), 5);
    EXPECT_FALSE(print.isPaused());
}

TEST(ThrottledDebugPrint, LongLinesWrapAtSpacesKeepingTheirIndentation) {
    struct Case {
        const char* name;
        QString line;
        int width;
        QStringList wrapped;
    };
    const Case cases[] = {
        {"short enough", "one two", 7, {"one two"}},
        {"at spaces", "one two three four", 9, {"one two", "three", "four"}},
        {"indented", "  one two three", 9, {"  one two", "  three"}},
        {"a word longer than the width stays whole", "a verylongword b", 5, {"a", "verylongword", "b"}},
        {"no width", "one two three", 0, {"one two three"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapDebugLine(c.line, c.width), c.wrapped) << c.name;

    testing_support::ManualTimers timers;
    QStringList out;
    ThrottledDebugPrint print([&](const QString& line) { out << line; });
    print.print("one two three\n  four five", 9);
    EXPECT_EQ(out, QStringList({"one two", "three", "  four", "  five"}));
}

} // namespace
