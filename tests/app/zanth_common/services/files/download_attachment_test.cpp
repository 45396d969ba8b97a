/*
 * Checks how a safe-to-save file name is derived from a content-disposition header, or from a
 * page's name and the URL when there is no header. The tests are tables of input and expected
 * name, where an empty result means that no usable name was found. Names are cleaned under Posix
 * or Windows rules, and both are held to one length limit.
 */
#include "common/qt_printers.h"
#include "zanth_common/services/files/download_attachment.h"

#include <gtest/gtest.h>

using namespace zanth;

TEST(DownloadAttachment, FileNameOfTheContentDispositionIsAPlainName) {
    // Only the part after the last slash or backslash is kept, so "../../etc/passwd" gives
    // "passwd" and "dir/" gives nothing. Control characters are dropped. A value without both
    // quotes yields no name.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"(attachment; filename="a.pdf")", "a.pdf"},
        {R"(attachment; filename="Отчёт 2024.xlsx")", "Отчёт 2024.xlsx"},
        {R"(attachment; filename="../../etc/passwd")", "passwd"},
        {R"(attachment; filename="C:\Windows\x.dll")", "x.dll"},
        {R"(attachment; filename="..")", ""},
        {"attachment; filename=\"a\x01\nb.txt\"", "ab.txt"},
        {R"(attachment; filename="dir/")", ""},
        {"attachment; filename=a.pdf", ""},
        {R"(attachment; filename="only one quote)", ""},
    };
    for (const auto& [header, name] : cases)
        EXPECT_EQ(attachmentFileName(QString::fromUtf8(header)), QString::fromUtf8(name)) << header;
}

// The saved name reads as what the file is, fits the file system and opens no device.
TEST(DownloadAttachment, SavedNamesShowWhatTheFileIsAndFitTheFileSystem) {
    const QString longStem(300, QLatin1Char('x'));
    const QString longCyrillic(300, QChar(0x0416));              // two bytes each
    // Cutting a name must not split this pair, or half a character would be left at the end of the
    // stem.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x84"); // four bytes, a surrogate pair
    struct Case {
        QString given;
        QString posix;
        QString windows;
    };
    // Long names lose the end of the stem and keep the extension, within 240 bytes. 236 x's and
    // ".pdf" make 240. 117 Cyrillic letters and ".docx" make 234 + 5 = 239, and one more letter
    // would make 241. 59 y's, 44 emoji and ".png" make 59 + 176 + 4 = 239, and another emoji would
    // make 243. Windows device names are matched on the stem in any letter case, so "aux.txt"
    // gains an underscore and "console.txt" does not.
    const std::vector<Case> cases = {
        {QString::fromUtf8("report\u202Efdp.exe"), "reportfdp.exe", "reportfdp.exe"},
        {QString::fromUtf8("\u2067invoice\u2069.pdf"), "invoice.pdf", "invoice.pdf"},
        {QString::fromUtf8("a\u200Bb\u200D\uFEFFc.txt"), "abc.txt", "abc.txt"},
        {QString("a") + QChar(0) + "b.txt", "ab.txt", "ab.txt"},
        {longStem + ".pdf", QString(236, QLatin1Char('x')) + ".pdf", QString(236, QLatin1Char('x')) + ".pdf"},
        {longCyrillic + ".docx", QString(117, QChar(0x0416)) + ".docx",
         QString(117, QChar(0x0416)) + ".docx"},
        {QString(59, QLatin1Char('y')) + emoji.repeated(60) + ".png",
         QString(59, QLatin1Char('y')) + emoji.repeated(44) + ".png",
         QString(59, QLatin1Char('y')) + emoji.repeated(44) + ".png"},
        {"..", "", ""},
        {"../..", "", ""},
        {"CON", "CON", "_CON"},
        {"aux.txt", "aux.txt", "_aux.txt"},
        {"Com1.log", "Com1.log", "_Com1.log"},
        {"lpt9", "lpt9", "_lpt9"},
        {"console.txt", "console.txt", "console.txt"},
        {"12:30 отчёт.pdf", "12:30 отчёт.pdf", "12_30 отчёт.pdf"},
        {"a?b*.pdf. ", "a?b*.pdf.", "a_b_.pdf"},
    };
    for (const Case& c : cases) {
        // The name goes in unescaped, so a row must not contain a double quote.
        const QString header = "attachment; filename=\"" + c.given + "\"";
        const QString posix = attachmentFileName(header, FileNameRules::Posix);
        EXPECT_EQ(posix, c.posix) << c.given.toStdString();
        // The limit counts UTF-8 bytes, not characters: 117 Cyrillic letters already take 234.
        EXPECT_LE(posix.toUtf8().size(), kMaxSavedNameBytes);
        EXPECT_EQ(attachmentFileName(header, FileNameRules::Windows), c.windows) << c.given.toStdString();
    }
}

// A reply without a content-disposition: the page's name when it says what the file is, else the
// URL's last segment, each cleaned as a header's name is.
TEST(DownloadAttachment, ANamelessReplyTakesThePagesNameOrTheUrlsLastSegment) {
    struct Case {
        const char* url;
        const char* given;
        const char* name;
    };
    // The segment is percent-decoded before it is cleaned. "..%2F..%2Fevil.pdf" therefore loses
    // its folders, and "%2E%2E" becomes ".." and gives no name. The query is not part of the
    // segment. A title without an extension still wins when the segment has none either, as with
    // "download".
    const std::vector<Case> cases = {
        {"https://cms.test/storage/api/v1/getFile/910", "Положение.pdf", "Положение.pdf"},
        {"https://cms.test/files/regulations.pdf?v=2", "", "regulations.pdf"},
        {"https://cms.test/files/%D0%9F%D0%BB%D0%B0%D0%BD.pdf", "", "План.pdf"},
        // The page's title without an extension gives way to a segment with one.
        {"https://cms.test/files/payslip.pdf", "Октябрь 2023 г.", "payslip.pdf"},
        {"https://cms.test/rl/download?periodBeginDate=2023-10-01", "Октябрь 2023 г.", "Октябрь 2023 г."},
        {"https://cms.test/rl/download", "", "download"},
        // The same rule as a header's: no folders, no invisible characters, nothing that climbs out.
        {"https://cms.test/a/b", "../../etc/passwd.pdf", "passwd.pdf"},
        {"https://cms.test/files/%2E%2E", "", ""},
        {"https://cms.test/files/..%2F..%2Fevil.pdf", "", "evil.pdf"},
        {"https://cms.test/files/", "\u202Eevil", "evil"},
        {"https://cms.test/", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fallbackFileName(QString::fromUtf8(c.url), QString::fromUtf8(c.given), FileNameRules::Posix),
                  QString::fromUtf8(c.name))
            << c.url << " / " << c.given;
}
