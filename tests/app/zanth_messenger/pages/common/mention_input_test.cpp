// Mention suggestions and their insertion as tables over a small member list.

#include "zanth_messenger/models/user.h"
#include "zanth_messenger/pages/common/mention_input.h"

#include <gtest/gtest.h>

using namespace zanth::messenger;

namespace {

const QString kMe = QStringLiteral("@ivan:lumo.test");

QList<User> someMembers() {
    return {User(kMe, Membership::join, QStringLiteral("Петров Иван")),
            User(QStringLiteral("@anna:lumo.test"), Membership::join, QStringLiteral("Соколова Анна")),
            User(QStringLiteral("@pavel:lumo.test"), Membership::join, QStringLiteral("Кузнецов Павел")),
            User(QStringLiteral("@bot-7:lumo.test"), Membership::join)};
}

QStringList ids(const QList<MentionSuggestion>& list) {
    QStringList out;
    for (const MentionSuggestion& s : list)
        out << s.mxid;
    return out;
}

} // namespace

TEST(MentionInput, WhoIsOfferedForTheTextBeforeTheCursor) {
    struct Case {
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"a@", {}},
        {"@", {"@anna:lumo.test", "@pavel:lumo.test", "@bot-7:lumo.test"}},
        {"привет @", {"@anna:lumo.test", "@pavel:lumo.test", "@bot-7:lumo.test"}},
        {"@АН", {"@anna:lumo.test"}},
        {"@pav", {"@pavel:lumo.test"}},
        {"@bot-", {"@bot-7:lumo.test"}},
        {"@ё", {}},
        {"@an_", {}},
        {"@an.", {}},
        {"@ivan", {}},
        {"@anna:lumo.test(Соколова Анна) @", {"@pavel:lumo.test", "@bot-7:lumo.test"}},
        {"@ ", {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ids(mentionSuggestions(someMembers(), kMe, text, int(text.size()))), c.expected) << c.text;
    }
    EXPECT_TRUE(mentionSuggestions(someMembers(), kMe, QStringLiteral("@"), 1, true).isEmpty());
}

TEST(MentionInput, ElevenOfTwoThousandMembersButTheUser) {
    QList<User> many{User(kMe, Membership::join, QStringLiteral("Я"))};
    for (int i = 0; i < 2000; ++i)
        many << User(QStringLiteral("@u%1:lumo.test").arg(i), Membership::join,
                     QStringLiteral("Член %1").arg(i));
    const QList<MentionSuggestion> found = mentionSuggestions(many, kMe, QStringLiteral("@"), 1);
    ASSERT_EQ(found.size(), kMaxMentionSuggestions);
    EXPECT_EQ(found.first().mxid, "@u0:lumo.test");
    EXPECT_EQ(found.last().mxid, "@u10:lumo.test");
}

TEST(MentionInput, InsertionReplacesTheFragmentAndKeepsTheRest) {
    const MentionSuggestion anna{QStringLiteral("@anna:lumo.test"), QStringLiteral("Соколова Анна"),
                                 QString()};
    const MentionSuggestion bot{QStringLiteral("@bot-7:lumo.test"), std::nullopt, QString()};
    struct Case {
        const char* text;
        int cursor;
        MentionSuggestion suggestion;
        const char* result;
        int newCursor;
    };
    const Case cases[] = {
        {"@so", 3, anna, "@anna:lumo.test(Соколова Анна) ", 31},
        {"привет @", 8, anna, "привет @anna:lumo.test(Соколова Анна) ", 38},
        {"@bo и дальше", 3, bot, "@bot-7:lumo.test(@bot-7:lumo.test)  и дальше", 35},
        {"x @an!", 5, anna, "x @anna:lumo.test(Соколова Анна) !", 33},
    };
    for (const Case& c : cases) {
        const std::optional<MentionInsertion> done =
            insertMention(QString::fromUtf8(c.text), c.cursor, c.suggestion);
        ASSERT_TRUE(done) << c.text;
        EXPECT_EQ(done->text, QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(done->cursor, c.newCursor) << c.text;
    }
    EXPECT_FALSE(insertMention(QStringLiteral("no mention"), 10, anna));
}
