// Mention suggestions and their insertion as tables over a small member list, and the box that
// lists them.

#include "zanth_messenger/models/user.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/pages/common/mention_input.h"
#include "zanth_messenger/pages/common/mention_list.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zanth::messenger;

namespace {

// The user's own id is also in the member list, so the tests can show that the user is not offered
// to themselves.
const QString kMe = QStringLiteral("@ivan:lumo.test");

// The last member has no display name and can be found and shown by its id alone.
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
    // An @ right after a letter opens no mention, while one at the start or after a space offers
    // the other members. Matching ignores case and looks in the name (АН finds Анна) as well as in
    // the id (pav finds @pavel). A hyphen may be part of the fragment, and a space ends it. A
    // member already mentioned in the text is not offered again, so Anna is missing after her own
    // mention.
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
        // The cursor counts UTF-16 units of the QString. Taking the length of the UTF-8 bytes
        // instead would put it past the end of any Cyrillic text.
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ids(mentionSuggestions(someMembers(), kMe, text, int(text.size()))), c.expected) << c.text;
    }
    // The same text offers three members above; the last argument switches the suggestions off.
    EXPECT_TRUE(mentionSuggestions(someMembers(), kMe, QStringLiteral("@"), 1, true).isEmpty());
}

TEST(MentionInput, ElevenOfTwoThousandMembersButTheUser) {
    QList<User> many{User(kMe, Membership::join, QStringLiteral("Я"))};
    for (int i = 0; i < 2000; ++i)
        many << User(QStringLiteral("@u%1:lumo.test").arg(i), Membership::join,
                     QStringLiteral("Член %1").arg(i));
    // The user stands first in the list but takes up none of the eleven places, so the result runs
    // from u0 to u10 in the order of the members.
    const QList<MentionSuggestion> found = mentionSuggestions(many, kMe, QStringLiteral("@"), 1);
    // The checks below read the first and last entries, which an empty list does not have, so a
    // wrong size ends the test here.
    ASSERT_EQ(found.size(), kMaxMentionSuggestions);
    EXPECT_EQ(found.first().mxid, "@u0:lumo.test");
    EXPECT_EQ(found.last().mxid, "@u10:lumo.test");
}

TEST(MentionInput, InsertionReplacesTheFragmentAndKeepsTheRest) {
    const MentionSuggestion anna{QStringLiteral("@anna:lumo.test"), QStringLiteral("Соколова Анна"),
                                 QString()};
    // With no name the id is written twice, once as the id and once in the brackets.
    const MentionSuggestion bot{QStringLiteral("@bot-7:lumo.test"), std::nullopt, QString()};
    struct Case {
        const char* text;
        int cursor;
        MentionSuggestion suggestion;
        const char* result;
        int newCursor;
    };
    // The cursor lands after the space that follows the mention. Anna's id has 15 characters, her
    // name in brackets 15 and the space one, which gives 31, and "привет " in front adds 7 to make
    // 38. Text after the cursor is kept as it is, so a rest that begins with a space ends up with
    // two in a row.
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
    // The text has no @ before the cursor, so there is nothing to replace and the result is empty.
    EXPECT_FALSE(insertMention(QStringLiteral("no mention"), 10, anna));
}

// Each row shows the member's 32 avatar 20 from the left, centred on the row above its divider,
// the name after it; the avatars scroll with their rows, and a click on one chooses its member.
TEST(MentionInput, TheBoxShowsEachMembersAvatarBesideItsName) {
    zanth::KitContext kit;
    QWidget host;
    host.resize(400, 800);
    std::optional<MentionSuggestion> chosen;
    // The list lives on the stack and also has a parent. It is declared after the host and so
    // destroyed first, which takes it off the host's children before the host deletes them.
    MentionList list(kit, [&](const MentionSuggestion& s) { chosen = s; }, &host);
    QList<MentionSuggestion> suggestions;
    // One member of the seven has a picture, so the checks below cover an avatar with a url and
    // one without.
    for (int i = 0; i < 7; ++i)
        suggestions.append({QStringLiteral("@m%1:lumo.test").arg(i), QStringLiteral("Участник %1").arg(i),
                            i == 0 ? QStringLiteral("mxc://lumo.test/face") : QString()});
    suggestions.append({QStringLiteral("@noname:lumo.test"), std::nullopt, QString()});
    list.setSuggestions(suggestions);
    list.placeAbove(QPoint(0, 700), 300);
    host.show();
    ASSERT_EQ(list.height(), MentionList::kMaxHeight);
    ASSERT_EQ(list.avatars().size(), suggestions.size());

    // Rows are stacked from the bottom up, with row 0 lowest, and scrolling moves them down.
    // Unscrolled, row 0 ends at the list's height.
    const auto rowBottom = [&](int row, int scroll) { return list.height() + scroll - row * MentionList::kRowHeight; };
    for (int row = 0; row < suggestions.size(); ++row) {
        const MessengerAvatar* avatar = list.avatars()[row];
        // A row is 57 high with its divider, and an avatar of 32 centred in the 56 above it starts
        // 12 down. In a list of 336 the avatar of row 0 is therefore at 336 - 57 + 12 = 291.
        EXPECT_EQ(avatar->geometry(), QRect(20, rowBottom(row, 0) - 57 + 12, 32, 32)) << row;
        EXPECT_EQ(avatar->settings().name, suggestions[row].shownName());
    }
    EXPECT_EQ(list.avatars()[0]->settings().avatarUrl, QUrl("mxc://lumo.test/face"));
    EXPECT_FALSE(list.avatars()[1]->settings().avatarUrl);
    // The member without a name is shown by its id, whose first character is the @.
    EXPECT_EQ(list.avatars()[7]->initials(), "@");

    // Eight rows in a box of 336: the wheel shows the top rows, and the avatars go along.
    QWheelEvent wheel(QPointF(100, 100), list.mapToGlobal(QPointF(100, 100)), {}, QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&list, &wheel);
    // This is as far as the list can scroll: 8 * 57 - 336 = 120. The top row is then fully in
    // view, with its avatar 12 below the list's edge.
    const int scroll = 8 * MentionList::kRowHeight - MentionList::kMaxHeight;
    EXPECT_EQ(list.avatars()[7]->geometry().top(), rowBottom(7, scroll) - 57 + 12);
    EXPECT_EQ(list.avatars()[7]->geometry().top(), 12);

    // The click goes to the list itself at a point taken from the scrolled avatar. That point is
    // at height 84, where row 4 would stand without scrolling, so choosing @m6 proves that the hit
    // test counts the scroll.
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.avatars()[6]->geometry().center());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->mxid, "@m6:lumo.test");
}
