// The crash reports' before-send rules, and the themes and shared colours.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/crash_reports/before_send.h"
#include "zanth_common/ui/theme/app_theme.h"

#include <boost/json.hpp>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

using Tags = QList<QPair<QString, QString>>;

// Each test gets settings of its own, kept in a temporary directory with an in-memory secure
// store. The crash reporter is one instance for the whole process, so what a test sets on it
// outlives the test until TearDown puts it back.
class BeforeSend : public ::testing::Test {
protected:
    void SetUp() override {
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::prod)));
    }
    // The sink set by the dropped-reports test captures a local list by reference. That list is
    // gone once the test body returns, so the sink must be replaced here, before another report
    // can reach it.
    void TearDown() override {
        CrashReporter::instance().setTracesSampleRate(previousRate);
        CrashReporter::instance().setBeforeSend({});
        CrashReporter::instance().setSink({});
    }

    // The report arrives with a tag and a device context of its own, so the exact comparisons
    // below also prove that beforeSend replaces both instead of adding to them.
    static CrashReport message(const QString& text) {
        CrashReport report;
        report.message = text;
        report.tags = {{"old", "tag"}};
        report.contexts = {CrashContext{"device", {{"model", "x"}}}};
        return report;
    }

    // Declared before the settings so that it is destroyed after the fixture's reference to them:
    // their file lies in this directory.
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    // Read while the fixture is constructed, ahead of SetUp and the test body, so it holds the
    // rate from before the test changed it.
    double previousRate = CrashReporter::instance().tracesSampleRate();
};

} // namespace

TEST_F(BeforeSend, TagsNameTheBackEndOneUserAndThePlatform) {
    const QString url = settings->backendUri()->toString();
    struct Case {
        const char* name;
        std::optional<QString> upn, login, domain;
        Tags userTags;
    };
    const std::vector<Case> cases = {
        {"signed in", "ivan@go.lumo", "ivan", "@go", {{"userUpn", "ivan@go.lumo"}}},
        {"only a login", std::nullopt, "ivan", "@go.lumo", {{"userPrevUpn", "ivan@go.lumo"}}},
        {"a login, no domain", std::nullopt, "ivan", std::nullopt, {{"userPrevUpn", "ivan"}}},
        {"an empty upn", "", "ivan", std::nullopt, {{"userPrevUpn", "ivan"}}},
        {"a login of blanks", std::nullopt, "  ", "@go", {}},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // The cases share one settings object, so all three values are written each time, nullopt
        // included, or a case would inherit the user of the one before.
        settings->setUser(
            c.upn ? std::optional(boost::json::object{{"userPrincipalName", c.upn->toStdString()}})
                  : std::nullopt);
        settings->setLogin(c.login);
        settings->setDomain(c.domain);
        const auto sent = beforeSend(message("m"), settings.get());
        ASSERT_TRUE(sent) << c.name;
        // List equality checks the order too: back end, then user, then platform.
        const Tags expected =
            Tags{{"backendName", "prod"}, {"backendUrl", url}} + c.userTags + Tags{{"platform", "desktop"}};
        EXPECT_EQ(sent->tags, expected) << c.name;
    }
    settings->setBackendUri(QUrl("https://elsewhere.test.invalid"));
    EXPECT_EQ(beforeSend(message("m"), settings.get())->tags.first(),
              (QPair<QString, QString>("backendName", "custom")));
}

TEST_F(BeforeSend, ContextsAreOnlyAFreshTrace) {
    const auto a = beforeSend(message("a"), settings.get());
    const auto b = beforeSend(message("b"), settings.get());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->contexts.size(), 1);
    EXPECT_EQ(a->contexts[0].name, "trace");
    ASSERT_EQ(a->contexts[0].values.size(), 3);
    // The checks go by position: 32 lowercase hex digits (16 bytes) first, then 16 digits (8
    // bytes), then an empty op.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(a->contexts[0].values[0].second).hasMatch());
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(a->contexts[0].values[1].second).hasMatch());
    EXPECT_EQ(a->contexts[0].values[2], (QPair<QString, QString>("op", "")));
    // Both reports came from the same settings, so the first value has to be made anew per report.
    EXPECT_NE(a->contexts[0].values[0], b->contexts[0].values[0]);
}

TEST_F(BeforeSend, InvalidTokenReportsAreDropped) {
    QStringList sent;
    configureCrashReports(settings, 1.0);
    CrashReporter::instance().setSink([&](const CrashReport& r) { sent << r.message; });
    // The first is dropped for its text, the second for its type name although its text is "x".
    // The third has the same text as the first but is a message, so it passes, as does the
    // unrelated exception.
    CrashReporter::instance().captureException(TokenInvalidException().toString());
    CrashReporter::instance().captureException("x", {}, "TokenInvalidException");
    CrashReporter::instance().captureMessage(TokenInvalidException().toString());
    CrashReporter::instance().captureException("other");
    EXPECT_EQ(sent, QStringList({TokenInvalidException().toString(), "other"}))
        << "a message is no exception";
    EXPECT_EQ(CrashReporter::instance().tracesSampleRate(), 1.0);
}

TEST(AppColors, PaletteAndTints) {
    EXPECT_EQ(getColorByIndex(0), 0xFFFFCB05u);
    EXPECT_EQ(getColorByIndex(9), 0xFFCDB5F9u);
    EXPECT_EQ(getColorByIndex(10), getColorByIndex(0));
    // Indexes wrap round ten colours in both directions. C++ gives -11 % 10 as -1, so a negative
    // remainder needs 10 added to reach 9; 23 lands on 3.
    EXPECT_EQ(getColorByIndex(-1), 0xFFCDB5F9u);
    EXPECT_EQ(getColorByIndex(-11), 0xFFCDB5F9u);
    EXPECT_EQ(getColorByIndex(23), 0xFFFF881Bu);

    // The leading byte is the alpha: 0x1F is 31/255, about 12%, and 0x33 is 20%. The two oranges
    // below differ in nothing else.
    EXPECT_EQ(app_colors::mainGreenColorDull, 0x1F42AB44u);
    EXPECT_EQ(app_colors::lightGreenColorDull, 0x1FE2F6E2u);
    EXPECT_EQ(app_colors::orangeLightColor, 0x33FF881Bu);
    EXPECT_EQ(app_colors::orangeColorDull, 0x1FFF881Bu);
    EXPECT_EQ(app_colors::blueColorDull, 0x1F0047FFu);
    EXPECT_EQ(textInputBorderDark, (InputBorderStyle{0x26C9CACC, 1, 10, 4}));
    EXPECT_EQ(textInputBorder.colour, 0xFFD8D8D8u);
}

TEST(AppThemes, LightAndDarkDifferWhereTheyShould) {
    const AppTheme& light = lightTheme();
    const AppTheme& dark = darkTheme();
    for (const AppTheme* theme : {&light, &dark}) {
        EXPECT_EQ(theme->fontFamily, "Inter");
        EXPECT_EQ(theme->primaryColor, 0xFF969696u);
        EXPECT_EQ(theme->colorScheme.primary, 0xFF42AB44u);
        EXPECT_EQ(theme->colorScheme.secondary, 0xFF03DAC6u);
        EXPECT_EQ(theme->bottomAppBarColor, 0xFF2E3234u);
        // The third number multiplies the font size: 14 * 1.4285714285714286 is a 20 px line. The
        // colour follows the theme's icons, while bodySmall keeps one grey in both themes.
        EXPECT_EQ(theme->textTheme.bodyLarge, (TextStyleSpec{14, 400, 1.4285714285714286, theme->icons}));
        EXPECT_EQ(theme->textTheme.bodySmall, (TextStyleSpec{10, 400, 1.0, 0xFF969696}));
        EXPECT_EQ(theme->textTheme.titleLarge, (TextStyleSpec{12, 500, 1.2, theme->icons}));
        EXPECT_EQ(theme->textTheme.labelSmall, (TextStyleSpec{10, 400, 1.6, theme->icons}));
    }
    EXPECT_EQ(light.brightness, Brightness::light);
    EXPECT_EQ(light.scaffoldBackground, 0xFFF5F7F9u);
    EXPECT_EQ(light.colorScheme.error, 0xFFB00020u);
    EXPECT_FALSE(light.radioFill);
    EXPECT_EQ(dark.brightness, Brightness::dark);
    EXPECT_EQ(dark.visualDensity, VisualDensity::platformAdaptive);
    EXPECT_EQ(dark.scaffoldBackground, 0xFF161616u);
    EXPECT_EQ(dark.colorScheme.surface, 0xFF121212u);
    EXPECT_EQ(dark.colorScheme.onPrimary, 0xFF000000u);
    EXPECT_EQ(dark.radioFill, 0xFF42AB44u);
    EXPECT_EQ(dark.textTheme.displayLarge, (TextStyleSpec{40, 500, 1.2, 0xFFFFFFFF}));
    EXPECT_EQ(dark.inputBorder, textInputBorderDark);
}
