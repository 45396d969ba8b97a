/*
 * Checks helpers for plurals, durations, texts, colours, waveforms, Markdown, collections and
 * links. The plain helpers are tested by input and expected result. For links, a fixture replaces
 * the hooks with recorders: an internal link goes to pushDeepLink, an accepted outside one to
 * openExternal, and a failure is posted as an AppException on the shared event bus. The bus
 * delivers later, so a test has to run the event loop, through deliveredFailures(), before it
 * counts failures.
 */
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/ru_plural.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <boost/json.hpp>

#include <gtest/gtest.h>

using namespace zanth::helpers;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using zanth::plural::RuPlural;

TEST(HelpersPluralTest, RussianCategoriesFromIcu) {
    // The last digit decides, except that 11 to 14 at the end take "many": 21 and 101 are "one",
    // but 11 and 111 are "many".
    const std::pair<qint64, RuPlural> cases[] = {
        {0, RuPlural::many}, {1, RuPlural::one},    {2, RuPlural::few},   {4, RuPlural::few},
        {5, RuPlural::many}, {11, RuPlural::many},  {12, RuPlural::many}, {21, RuPlural::one},
        {22, RuPlural::few}, {111, RuPlural::many}, {101, RuPlural::one},
    };
    for (const auto& [n, category] : cases)
        EXPECT_EQ(zanth::plural::ruPlural(n), category) << n;
    // A fraction has a category of its own, while 21.0 has no fractional part and counts as the
    // integer 21.
    EXPECT_EQ(zanth::plural::ruPlural(1.5), RuPlural::other);
    EXPECT_EQ(zanth::plural::ruPlural(21.0), RuPlural::one);
}

TEST(HelpersDurationTest, SplitsAndWritesDurations) {
    // The parts are minutes, seconds and hundredths. 83456 ms is 1 min, 23 s and 456 ms, and 456
    // is cut to 45. 59999 ms stays at 59 s and 99 hundredths and does not round up to a minute.
    EXPECT_EQ(splitDuration(milliseconds(83456)), (zanth::SplittedDuration{1, 23, 45}));
    EXPECT_EQ(splitDuration(milliseconds(75400)), (zanth::SplittedDuration{1, 15, 40}));
    EXPECT_EQ(splitDuration(milliseconds(59999)), (zanth::SplittedDuration{0, 59, 99}));
    // Minutes are not carried into hours.
    EXPECT_EQ(splitDuration(minutes(125)), (zanth::SplittedDuration{125, 0, 0}));
    // Seconds and hundredths are padded to two digits, minutes are not. The false in the last call
    // leaves out the hundredths.
    EXPECT_EQ(prettifyDuration(milliseconds(83456)), "1:23,45");
    EXPECT_EQ(prettifyDuration(Duration::zero()), "0:00,00");
    EXPECT_EQ(prettifyDuration(seconds(600), false), "10:00");

    // Seconds are dropped, so less than a minute gives an empty text, and a part that is zero is
    // left out. Each number picks its own plural form: 21 * 60 + 21 minutes is 21 hours and 21
    // minutes, both in the singular form.
    const std::pair<Duration, const char*> texts[] = {
        {seconds(59), ""},
        {minutes(60), "1 час"},
        {minutes(60) + seconds(30), "1 час"},
        {minutes(125), "2 часа 5 минут"},
        {minutes(61), "1 час 1 минута"},
        {minutes(45), "45 минут"},
        {minutes(22), "22 минуты"},
        {minutes(11), "11 минут"},
        {minutes(21 * 60 + 21), "21 час 21 минута"},
        {minutes(5 * 60), "5 часов"},
    };
    for (const auto& [duration, text] : texts)
        EXPECT_EQ(formatDuration(duration), QString::fromUtf8(text)) << duration.count();
}

TEST(HelpersTextTest, NumbersAndTexts) {
    // Digits are grouped in threes from the right, so 1234567 becomes "1 234 567" and 999 stays
    // whole.
    const std::pair<qint64, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {1234567, "1 234 567"}, {-123, "- 123"}, {-1234, "-1 234"}};
    for (const auto& [n, text] : numbers)
        EXPECT_EQ(prettifyNumber(n), QString::fromUtf8(text)) << n;

    EXPECT_EQ(int2Str(42), "42");
    // A missing number stays missing and does not turn into "0" or an empty text.
    EXPECT_FALSE(int2Str(std::nullopt));
    EXPECT_EQ(str2Int(QStringLiteral("-17")), -17);
    // A fraction is refused, not truncated to 1.
    EXPECT_FALSE(str2Int(QStringLiteral("1.5")));
    EXPECT_FALSE(str2Int(QString()));
    EXPECT_EQ(capitalizeFirstLetter(QStringLiteral("май")), "Май");
    EXPECT_EQ(capitalizeFirstLetter(QString()), "");
    EXPECT_EQ(nullStr2ReadableString(QStringLiteral("Nullable")), "Нет значения");
    EXPECT_EQ(nullStr2ReadableString(QStringLiteral("Иван")), "Иван");
    // The "--" stands where a room id has the colon before its server name.
    EXPECT_EQ(roomIdDecode(QStringLiteral("!abc--server.org")), "!abc:server.org");

    // Takes the first letter of each word in upper case, two in this call. Text made of blanks has
    // no words and so no initials.
    EXPECT_EQ(initialsFromString(QStringLiteral("иван петров")), "ИП");
    EXPECT_EQ(initialsFromString(QStringLiteral("Анна")), "А");
    EXPECT_EQ(initialsFromString(QStringLiteral("   ")), "");
    EXPECT_EQ(initialsFromString(QString()), "");
    // The second argument is an upper limit: three words give three letters even with 5 allowed.
    // The double space makes no empty word.
    EXPECT_EQ(initialsFromString(QStringLiteral("a  b c"), 5), "ABC");
}

TEST(HelpersTextTest, RandomStringIsBase64UrlOf16Bytes) {
    const QString first = fetchRandomString();
    // Base64 writes 3 bytes as 4 characters. 16 bytes need six groups, which is 24 characters, and
    // the last group holds a single byte, hence the two "=" at the end.
    EXPECT_EQ(first.size(), 24);
    EXPECT_TRUE(first.endsWith(QLatin1String("==")));
    // The URL alphabet has "-" and "_" in place of these two, so the text can go into an address.
    EXPECT_FALSE(first.contains(QLatin1Char('+')) || first.contains(QLatin1Char('/')));
    EXPECT_NE(first, fetchRandomString());
}

TEST(HelpersJsonTest, Str2JsonGivesObjectsOnly) {
    const auto object = str2Json(QStringLiteral(R"({"a": 1})"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->at("a").as_int64(), 1);
    // Missing text, a root that is not an object and broken JSON all give no value; none of them
    // throws.
    EXPECT_FALSE(str2Json(QString()));
    EXPECT_FALSE(str2Json(QStringLiteral("[1, 2]")));
    EXPECT_FALSE(str2Json(QStringLiteral("{broken")));
    // Indents by two spaces, while an empty object stays on one line.
    EXPECT_EQ(prettyJson(boost::json::parse(R"({"a":[1,{}],"b":"x"})")),
              "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": \"x\"\n}");
}

TEST(HelpersColorTest, HexTexts) {
    // The number is ARGB. The alpha byte is dropped, so 0x8079D019 gives "#79D019", and each
    // remaining byte keeps its leading zero.
    EXPECT_EQ(color2Hex(0x8079D019u), "#79D019");
    EXPECT_EQ(color2Hex(0xFF000A0Bu), "#000A0B");
    EXPECT_FALSE(color2Hex(std::nullopt));
    // Six digits get a full alpha of FF, eight bring their own. The "#" may be missing.
    EXPECT_EQ(colorFromHex(QStringLiteral("79d019")), 0xFF79D019u);
    EXPECT_EQ(colorFromHex(QStringLiteral("#79d019")), 0xFF79D019u);
    EXPECT_EQ(colorFromHex(QStringLiteral("8079d019")), 0x8079D019u);
    EXPECT_EQ(colorFromHex(QStringLiteral("#8079d019")), 0x8079D019u);
    EXPECT_THROW(colorFromHex(QStringLiteral("zzzzzz")), std::invalid_argument);
    // Takes a "#" colour or a plain integer text. "255" is read as decimal and gets no alpha: the
    // result is 0x000000FF.
    EXPECT_EQ(hex2Color(QStringLiteral("#79D019")), 0xFF79D019u);
    EXPECT_EQ(hex2Color(QStringLiteral("0x8079D019")), 0x8079D019u);
    EXPECT_EQ(hex2Color(QStringLiteral("255")), 255u);
    EXPECT_FALSE(hex2Color(std::nullopt));
    EXPECT_THROW(hex2Color(QStringLiteral("#zz")), std::invalid_argument);
    // The number is written in plain hex with its alpha and without padding, so 0x00000A0B shrinks
    // to "a0b".
    EXPECT_EQ(colorToString(0xFF79D019u), "ff79d019");
    EXPECT_EQ(colorToString(0x00000A0Bu), "a0b");
}

TEST(HelpersFileTest, FileTypesAndWaveforms) {
    EXPECT_TRUE(isImageFileType(QStringLiteral("jpeg")));
    // The text is compared as given; upper case is not folded.
    EXPECT_FALSE(isImageFileType(QStringLiteral("JPG")));
    EXPECT_TRUE(isDocFileType(QStringLiteral("doc")));
    EXPECT_TRUE(isPdfFileType(QStringLiteral("pdf")));

    const QList<double> shortList{1, 2, 3};
    // A list this short comes back as it is, neither stretched nor averaged.
    EXPECT_EQ(interpolateWaveform(shortList), shortList);
    // The averages are rounded to two decimals, which is why 1.33 and 1.67 are expected exactly.
    EXPECT_EQ(averageArrayByFitcount({1, 2}, 4, true), (QList<double>{1.33, 1.5, 1.67, 1.5}));
    QList<double> ramp;
    for (int i = 0; i < 250; ++i)
        ramp.append(i);
    // 250 samples become 125, a step of 2. Result i is the mean of samples 2i-1, 2i and 2i+1: the
    // second is (1 + 2 + 3) / 3 = 2 and the last is (247 + 248 + 249) / 3 = 248.
    const QList<double> resampled = interpolateWaveform(ramp);
    ASSERT_EQ(resampled.size(), 125);
    EXPECT_DOUBLE_EQ(resampled.first(), 0.33); // (0 + 0 + 1) / 3 with the first sample standing in before
    EXPECT_DOUBLE_EQ(resampled.at(1), 2);
    EXPECT_DOUBLE_EQ(resampled.last(), 248);
}

TEST(HelpersMarkdownTest, ImageUrlsAndContentChecks) {
    // The second argument is put in front of addresses that begin with a slash, and the pictures
    // keep their order in the text.
    EXPECT_EQ(extractMarkdownImageUrls(QStringLiteral("![a](/x.png) text ![b](/y.png)"), QStringLiteral("B")),
              (QStringList{"B/x.png", "B/y.png"}));
    EXPECT_TRUE(extractMarkdownImageUrls(QStringLiteral("no pictures"), QStringLiteral("B")).isEmpty());
    // A bracket or parenthesis later on the line ends no picture; an absolute address keeps its host.
    EXPECT_EQ(
        extractMarkdownImageUrls(QStringLiteral("![a](/x.png) see [docs](/d) (note) ![b](http://h/y.png)"),
                                 QStringLiteral("B")),
        (QStringList{"B/x.png", "http://h/y.png"}));
    EXPECT_TRUE(
        extractMarkdownImageUrls(QStringLiteral("![unclosed](/x.png"), QStringLiteral("B")).isEmpty());
    // Latin letters are in the majority here, four against three Cyrillic ones.
    EXPECT_FALSE(checkContentValid(QStringLiteral("abcd абв")));
    // The limit itself is still allowed: the word has six letters, so 5 refuses it and 6 accepts
    // it.
    EXPECT_FALSE(checkContentValid(QStringLiteral("Привет"), 5));
    EXPECT_TRUE(checkContentValid(QStringLiteral("Привет"), 6));
    // "Ё" lies outside the contiguous А to я range of Unicode, so a check by that range alone
    // would miss it.
    EXPECT_TRUE(checkContentValid(QStringLiteral("Ёлочка!")));
}

TEST(HelpersHighlightTest, SplitsAtLiteralCaseInsensitiveTerm) {
    using Role = TextSpan::Role;
    // Without a term, missing or empty, the whole text comes back as one unstyled span.
    EXPECT_EQ(highlightText(std::nullopt, QStringLiteral("abc")), (QList<TextSpan>{{"abc", Role::unstyled}}));
    EXPECT_EQ(highlightText(QStringLiteral("x"), QString()), (QList<TextSpan>{{"", Role::unstyled}}));
    // With a term found, plain and highlighted spans alternate and the list begins and ends with a
    // plain one, even if it is empty. Two hits therefore give five spans. A highlighted span keeps
    // the letter case of the text, not that of the term.
    EXPECT_EQ(highlightText(QStringLiteral("иван"), QStringLiteral("Иван и иван")),
              (QList<TextSpan>{{"", Role::plain},
                               {"Иван", Role::highlight},
                               {" и ", Role::plain},
                               {"иван", Role::highlight},
                               {"", Role::plain}}));
    // The term is no pattern: a lone "(" would be an invalid regular expression, and "a.b" must
    // not match "axb".
    EXPECT_EQ(highlightText(QStringLiteral("("), QStringLiteral("f(x)")),
              (QList<TextSpan>{{"f", Role::plain}, {"(", Role::highlight}, {"x)", Role::plain}}));
    EXPECT_EQ(highlightText(QStringLiteral("a.b"), QStringLiteral("axb a.b")),
              (QList<TextSpan>{{"axb ", Role::plain}, {"a.b", Role::highlight}, {"", Role::plain}}));
}

TEST(HelpersCollectionsTest, GroupByEnumAndFirstWhere) {
    const QList<QString> words{"apple", "bee", "avocado", "cat", "bat"};
    // Groups come in the order in which their keys first appear, and the words in a group keep
    // their own order. "avocado" joins the first group although "bee" stands between.
    const auto groups = groupBy(words, [](const QString& w) { return w.at(0); });
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].first, QChar('a'));
    EXPECT_EQ(groups[0].second, (QList<QString>{"apple", "avocado"}));
    EXPECT_EQ(groups[1].second, (QList<QString>{"bee", "bat"}));
    EXPECT_TRUE(groupBy(QList<QString>{}, [](const QString& w) { return w; }).empty());

    enum class Kind { news, story };
    // The table holds qualified names, but the lookup takes the part after the dot and respects
    // letter case.
    const QList<std::pair<Kind, QString>> kinds{{Kind::news, "Kind.news"}, {Kind::story, "Kind.story"}};
    EXPECT_EQ(enumFromString(kinds, QStringLiteral("story")), Kind::story);
    EXPECT_FALSE(enumFromString(kinds, QStringLiteral("Story")));
    EXPECT_FALSE(enumFromString(kinds, std::nullopt));

    EXPECT_EQ(firstWhereOrNull(QList<int>{1, 4, 6}, [](int v) { return v % 2 == 0; }), 4);
    EXPECT_FALSE(firstWhereOrNull(QList<int>{1, 3}, [](int v) { return v % 2 == 0; }));
}

namespace {

// Link helpers with their own hooks for one test; records what reaches the system.
class LaunchTest : public ::testing::Test {
protected:
    // Replaces the hooks so that no test opens a browser or a dialler. The external hook reads
    // systemAnswer on each call, so a test can change the answer halfway.
    void SetUp() override {
        links.hooks().internalWebAddress = [] { return QStringLiteral("https://portal.example.org"); };
        links.hooks().pushDeepLink = [this](const QString& link) { pushed.append(link); };
        links.hooks().openExternal = [this](const QUrl& url) {
            opened.append(url.toString());
            return systemAnswer;
        };
        // There is no context object to end this listener, and it writes into the fixture. The
        // handle is declared as the last member and is thus destroyed first, while the list is
        // still alive.
        subscription = zanth::EventBus::instance().subscribe<zanth::AppException>(
            nullptr, [this](const zanth::AppException& e) { failures.append(e); });
    }

    // Runs the event loop so that posted failures arrive, then returns the failures collected
    // since the test began, not just the new ones.
    QList<zanth::AppException> deliveredFailures() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return failures;
    }

    // The order of these members matters: the settings file lies in this directory, and the link
    // helpers are built from the settings.
    QTemporaryDir dir;
    std::shared_ptr<zanth::Settings> settings = testing_support::makeSettings(
        dir.filePath("prefs.ini"), std::make_shared<zanth::InMemorySecureStore>());
    LinkHelpers links{*settings};
    QStringList pushed;
    QStringList opened;
    bool systemAnswer = true;
    QList<zanth::AppException> failures;
    zanth::Subscription subscription;
};

} // namespace

TEST_F(LaunchTest, InternalLinksAreRecognisedByHost) {
    // Scheme and host are compared whole, ignoring case and outer blanks. The address inside a
    // query, the host as the start of a longer one, and plain http do not count as internal.
    EXPECT_TRUE(links.isInternalLink(QStringLiteral("https://portal.example.org/news/1")));
    EXPECT_TRUE(links.isInternalLink(QStringLiteral(" HTTPS://PORTAL.example.org ")));
    EXPECT_FALSE(links.isInternalLink(QStringLiteral("https://evil.test/?u=https://portal.example.org")));
    EXPECT_FALSE(links.isInternalLink(QStringLiteral("https://portal.example.org.evil.test/")));
    EXPECT_FALSE(links.isInternalLink(QStringLiteral("http://portal.example.org/news/1")));

    // The link reaches the router trimmed, and the system is not asked at all.
    EXPECT_TRUE(links.launchUrl(QStringLiteral("  https://portal.example.org/news/1 ")));
    EXPECT_EQ(pushed, QStringList{"https://portal.example.org/news/1"});
    EXPECT_TRUE(opened.isEmpty());

    // A router that throws still counts as a handled link: the result is true and no failure is
    // posted.
    links.hooks().pushDeepLink = [](const QString&) { throw std::runtime_error("no route"); };
    EXPECT_TRUE(links.launchUrl(QStringLiteral("https://portal.example.org/unknown")));
    EXPECT_TRUE(deliveredFailures().isEmpty());
}

TEST_F(LaunchTest, OnlyWebMailAndPhoneLinksReachTheSystem) {
    EXPECT_TRUE(links.launchUrl(QStringLiteral("https://other.test/a")));
    EXPECT_TRUE(links.launchUrl(QStringLiteral("mailto:a@b.ru")));
    // The scheme decides before the system is asked, so the two refused links are missing from the
    // opened list below.
    EXPECT_FALSE(links.launchUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(links.launchUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(opened, (QStringList{"https://other.test/a", "mailto:a@b.ru"}));

    const auto posted = deliveredFailures();
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[1].message, "Не удалось открыть ссылку javascript:alert(1)");
    EXPECT_EQ(posted[0].message, "Не удалось открыть ссылку file:///etc/passwd");
    // The failure is posted but marked as not to be shown.
    EXPECT_FALSE(posted[0].show);
}

TEST_F(LaunchTest, RefusedOpeningPostsTheGivenTextAndOffersTheLinkForCopying) {
    QStringList offered;
    links.hooks().offerCopy = [&offered](const QString& text, const QString& link) { offered << text << link; };
    // From here on the system declines whatever it is asked to open.
    systemAnswer = false;
    EXPECT_FALSE(links.launchUrl(QStringLiteral(" https://other.test "), QStringLiteral("Своя ошибка")));
    const auto posted = deliveredFailures();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].message, "Своя ошибка");
    // The given text replaces the standard message in both the failure and the offer, and the
    // offered link is the trimmed one.
    EXPECT_EQ(offered, (QStringList{"Своя ошибка", "https://other.test"}));
    // A link never handed to the system is not offered as one it failed to open.
    offered.clear();
    EXPECT_FALSE(links.launchUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_TRUE(offered.isEmpty());
    // The list is cumulative: one failure from the refused opening and one from the javascript
    // link.
    EXPECT_EQ(deliveredFailures().size(), 2);
}

TEST_F(LaunchTest, CallToDialsNormalisedNumberWithExtension) {
    EXPECT_TRUE(links.callTo(QStringLiteral("79991234567")));
    EXPECT_TRUE(links.callTo(QStringLiteral("79991234567"), QStringLiteral("123")));
    // The number gets its leading "+", and the extension follows two commas, which diallers treat
    // as pauses.
    EXPECT_EQ(opened, (QStringList{"tel:+79991234567", "tel:+79991234567,,123"}));
    systemAnswer = false;
    EXPECT_FALSE(links.callTo(QStringLiteral("79991234567")));
    const auto posted = deliveredFailures();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].message, "Невозможно выполнить звонок");
}

TEST_F(LaunchTest, CopyPutsTextOnClipboardAndConfirms) {
    QStringList shown;
    // The sign at the end records the success flag, so text and flag can be compared in one list.
    links.hooks().showSnackBar = [&](const QString& text, bool success) {
        shown.append(text + (success ? "+" : "-"));
    };
    links.copyToClipboard(QStringLiteral("текст"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "текст");
    links.copyToClipboard(QStringLiteral("b"), true, true);
    // The second argument switches the confirmation off: three copies are made but two notices
    // appear. The third argument of the call before is the success flag.
    links.copyToClipboard(QStringLiteral("c"), false);
    EXPECT_EQ(shown, (QStringList{"Скопировано в буфер обмена-", "Скопировано в буфер обмена+"}));
}
