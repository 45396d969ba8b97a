// The electronic business card's vCard text, line by line.
#include "zanth_profile/user_details/utils/vcard.h"

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::profile;

namespace {

// Compares the text that contactVCard builds from a user, an organisation and a time with the
// expected lines. The time is fixed so that the REV line can be written out: this value gives
// 2026-03-05T10:30:00. The helper below fills in the organisation and a default address, so a test
// names only the user fields it cares about.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 30, 0));

// Pass std::nullopt to leave the address out; omitting the argument gives the default one.
QString vcard(const ZanthUser& user, std::optional<QString> url = QStringLiteral("https://lumo.test")) {
    return contactVCard(user, {QStringLiteral("Люмо"), std::move(url)}, kNow);
}

TEST(VCard, AFullRecordGivesEveryLineInOrderWithCrLf) {
    ZanthUser user;
    user.name = QStringLiteral("Иван");
    user.surname = QStringLiteral("Петров");
    user.email = QStringLiteral("ivan@lumo.test");
    user.phone = Phone(QStringLiteral("79161234567"));
    user.workPhone = QStringLiteral("1350");
    user.role = QStringLiteral("Инженер, ведущий");
    // FN puts the name first, N the surname, with the three unused parts kept as empty fields. The
    // digits 79161234567 come out formatted, and the comma in the position is escaped.
    EXPECT_EQ(vcard(user), QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN;CHARSET=UTF-8:Иван Петров\r\n"
                                          "N;CHARSET=UTF-8:Петров;Иван;;;\r\n"
                                          "EMAIL;CHARSET=UTF-8;type=HOME,INTERNET:ivan@lumo.test\r\n"
                                          "TEL;TYPE=CELL:+7 (916) 123-45-67\r\nTEL;TYPE=WORK,VOICE:1350\r\n"
                                          "TITLE;CHARSET=UTF-8:Инженер\\, ведущий\r\nORG;CHARSET=UTF-8:Люмо\r\n"
                                          "URL;CHARSET=UTF-8:https://lumo.test\r\nREV:2026-03-05T10:30:00\r\n"
                                          "END:VCARD\r\n"));
}

TEST(VCard, MissingPartsLeaveTheirLinesOutButTheWorkPhone) {
    ZanthUser user;
    user.name = QStringLiteral("Иван");
    const QString text = vcard(user, std::nullopt);
    // The line breaks on both sides pin the whole line: no stray space may remain where the
    // surname would be.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nFN;CHARSET=UTF-8:Иван\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nN;CHARSET=UTF-8:;Иван;;;\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nTEL;TYPE=WORK,VOICE:\r\n")));
    for (const char* absent : {"EMAIL", "TEL;TYPE=CELL", "TITLE", "URL"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent;
    // A number that cannot be formatted still gives its line, with a dash as the value.
    user.phone = Phone(QStringLiteral("123"));
    EXPECT_TRUE(vcard(user).contains(QStringLiteral("\r\nTEL;TYPE=CELL:-\r\n")));
}

TEST(VCard, ValuesAreEscapedBackslashFirst) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a, b", "a\\, b"},
        {"a;b", "a\\;b"},
        {"C:\\Отдел", "C:\\\\Отдел"},
        {"строка\nвторая", "строка\\nвторая"},
        {"строка\r\nвторая", "строка\\nвторая"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeVCardValue(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    ZanthUser user;
    user.name = QStringLiteral("Иван");
    user.role = QStringLiteral("Руководитель\nотдела; и группы");
    const QString text = vcard(user);
    // A position with line breaks stays on its one line.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 10);
    EXPECT_TRUE(text.contains(QStringLiteral("TITLE;CHARSET=UTF-8:Руководитель\\nотдела\\; и группы\r\n")));
}

} // namespace
