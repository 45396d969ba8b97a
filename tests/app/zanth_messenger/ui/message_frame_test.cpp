// The reaction chips a bubble draws under its text, read from outside: which chip a click at
// each point of the bubble hits tells the rows they stand in.

#include "app/zanth_messenger/models/messenger_fakes.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/reaction_group.h"
#include "zanth_messenger/ui/messages/message_view.h"

#include <QCoreApplication>
#include <QMap>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <map>

using namespace zanth;
using namespace zanth::messenger;
using messenger_testing::FakeRoot;
using messenger_testing::obj;

namespace {

Event textWithReactions(const QStringList& keys) {
    ReactionGroups groups;
    for (int i = 0; i < keys.size(); ++i) {
        ReactionGroup group;
        group.key = keys[i];
        // Highest count first, so that the order shown is the order given.
        group.count = keys.size() - i;
        groups.append(makeReactionGroup(group));
    }
    EventInit init;
    init.type = QStringLiteral("m.room.message");
    init.content = obj(R"({"msgtype":"m.text","body":"Привет"})");
    init.eventId = QStringLiteral("$r1");
    init.senderId = QStringLiteral("@ivan:zanth.test");
    init.roomId = QStringLiteral("!g:zanth.test");
    init.originServerTsMs = 1'700'000'000'000;
    init.reactions = groups;
    return Event(std::move(init));
}

// The keys of the chips row by row, top to bottom, each row left to right, as releases of the
// button over each point of the bubble find them.
QList<QStringList> chipRows(MessageView& view, QString& hit) {
    std::map<QString, QPoint> topLeft; // the first point of each chip, scanning row by row
    const QRect bubble = view.bubbleRect();
    for (int y = bubble.top(); y <= bubble.bottom(); y += 4) {
        for (int x = bubble.left(); x <= bubble.right(); x += 4) {
            hit.clear();
            const QPointF at(x, y);
            QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &release);
            if (!hit.isEmpty() && !topLeft.count(hit))
                topLeft[hit] = QPoint(x, y);
        }
    }
    QMap<int, QMap<int, QString>> byRow; // y -> x -> key
    for (const auto& [key, at] : topLeft)
        byRow[at.y()][at.x()] = key;
    QList<QStringList> rows;
    for (const auto& row : byRow)
        rows.append(row.values());
    return rows;
}

class MessageFrameTest : public ::testing::Test {
protected:
    FakeRoot root;
    KitContext kit;
};

TEST_F(MessageFrameTest, SevenReactionsUnderAFittedBubbleStandThreeThreeAndOneInTheirOrder) {
    const QStringList keys{"👍", "❤️", "😂", "🔥", "😮", "😢", "🎉"};
    QString hit;
    MessageViewInputs in;
    in.event = textWithReactions(keys);
    in.onReaction = [&hit](const QString& key) { hit = key; };
    MessageView view(kit, in);
    view.resize(360, view.heightForWidth(360));
    const QList<QStringList> rows = chipRows(view, hit);
    ASSERT_EQ(rows.size(), 3) << "every chip answers a click, in three rows";
    EXPECT_EQ(rows[0], keys.mid(0, 3));
    EXPECT_EQ(rows[1], keys.mid(3, 3));
    EXPECT_EQ(rows[2], keys.mid(6, 1));
}

// A chip's count is short only from a thousand on: never "99+" as the badges have it.
TEST(MessageFrame, AReactionChipCountsInFullBelowAThousandThenInThousandsAndMillions) {
    const std::pair<int, const char*> cases[] = {
        {1, "👍 1"}, {100, "👍 100"}, {999, "👍 999"}, {1000, "👍 1K"}, {1500, "👍 1,5K"}, {1'000'000, "👍 1M"},
    };
    for (const auto& [count, text] : cases) {
        ReactionGroup group;
        group.key = QStringLiteral("👍");
        group.count = count;
        EXPECT_EQ(reactionChipText(group), QString::fromUtf8(text)) << count;
    }
}

} // namespace
