// A letter's HTML before layout: tables become their notice, nested ones once, and scripts go.
#include "common/qt_printers.h"
#include "zanth_mail/utils/mail_html.h"

#include <gtest/gtest.h>

using namespace zanth::mail;

// Compares whole output strings from prepareMailHtml, so an extra space or a lost character fails.
// A table with all it holds gives way to one notice paragraph, while a script, a picture or a
// stray closing tag leaves a single space. The last test swaps exact strings for counts over a
// large input.
TEST(MailHtml, TablesBecomeTheirNoticeAndScriptsGo) {
    const QString notice = QStringLiteral("<p>Не удалось отобразить таблицу</p>");
    struct Case {
        const char* html;
        QString expected;
    };
    // The space left behind keeps the pieces apart: scr and ipt around a removed closing tag would
    // otherwise meet and spell a script tag. Tag names match whole and in either letter case, so
    // TABLE goes and tablet stays. A table that is never closed takes the rest of the letter with
    // it.
    const Case cases[] = {
        {"<p>a</p><table><tr><td>1</td></tr></table><p>b</p>", QStringLiteral("<p>a</p>") + notice + QStringLiteral("<p>b</p>")},
        {"<TABLE border=1><tr><td><table><tr><td>x</td></tr></table></td></tr></TABLE>end", notice + QStringLiteral("end")},
        {"<table><tr><td>never closed", notice},
        {"a</table>b", QStringLiteral("a b")},
        {"<ta</table>ble>x", QStringLiteral("<ta ble>x")},
        {"<scr</script>ipt>y", QStringLiteral("<scr ipt>y")},
        {"<tablet>kept</tablet>", QStringLiteral("<tablet>kept</tablet>")},
        {"x<script>alert(1)</script>y<SCRIPT src=\"a.js\"></SCRIPT>", QStringLiteral("x y ")},
        // What is left around a script never joins into a new one, nor into a table.
        {"<scr<script></script>ipt>alert(2)</script>", QStringLiteral("<scr ipt>alert(2) ")},
        {"<tab<script>x</script>le><tr><td>t</td></tr></table>", QStringLiteral("<tab le><tr><td>t</td></tr> ")},
        {"", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prepareMailHtml(QString::fromUtf8(c.html)), c.expected) << c.html;
}

// No picture is loaded, so none is laid out: its size would leave a blank band.
TEST(MailHtml, PicturesGoWhateverTheirSizeAndQuotes) {
    // A closing angle bracket inside a quoted attribute does not end the picture's tag, as the alt
    // text shows, and an unclosed quote runs to the end of the input.
    const struct {
        const char* html;
        QString expected;
    } cases[] = {
        {"<p>a</p><img width=200 height=100 src=\"https://x/y.png\"><p>b</p>", QStringLiteral("<p>a</p> <p>b</p>")},
        {"<IMG SRC='cid:1' alt='a > b'/>text", QStringLiteral(" text")},
        {"x<img src=\"never closed", QStringLiteral("x ")},
        {"<image>kept</image><imgx>", QStringLiteral("<image>kept</image><imgx>")},
        {"<im<img>g src=x>", QStringLiteral("<im g src=x>")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prepareMailHtml(QString::fromUtf8(c.html)), c.expected) << c.html;
}

TEST(MailHtml, ALargeBodyOfManyTablesIsOnePass) {
    QString html;
    // Each round holds one table inside another, so 20000 rounds must give 20000 notices, not
    // 40000.
    for (int i = 0; i < 20000; ++i)
        html += QStringLiteral("<p>текст</p><table><tr><td><table><td>1</td></table></td></tr></table>");
    const QString prepared = prepareMailHtml(html);
    EXPECT_EQ(prepared.count(QStringLiteral("Не удалось отобразить таблицу")), 20000);
    EXPECT_FALSE(prepared.contains(QStringLiteral("<td>")));
}
