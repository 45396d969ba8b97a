#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/scheme_grounds.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/ui/theme/cabinet_styles.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/claim_forms_styles.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/ui/theme/intro_styles.h"
#include "zanth_common/ui/theme/mail_styles.h"
#include "zanth_common/ui/theme/messenger_intro_styles.h"
#include "zanth_common/ui/theme/news_styles.h"
#include "zanth_common/ui/theme/quiz_styles.h"
#include "zanth_common/ui/theme/text_tones.h"
#include "zanth_common/ui/theme/motivation_styles.h"
#include "zanth_common/ui/theme/score_styles.h"
#include "zanth_common/ui/theme/tasks_styles.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

TEST(ZanthTheme, PairsResolvePerBrightness) {
    const ThemeColors& light = ZanthTheme::light().colors();
    const ThemeColors& dark = ZanthTheme::dark().colors();
    const struct {
        const char* slot;
        Argb ThemeColors::*member;
        Argb light;
        Argb dark;
    } cases[] = {
        {"outline", &ThemeColors::outline, 0xFFD8D8D8, 0x26C9CACC},
        {"secondaryText", &ThemeColors::secondaryText, 0xFF585757, 0xFFF5F5F5},
        {"hintText", &ThemeColors::hintText, 0xFF969696, 0xFFF5F5F5},
        {"errorRed", &ThemeColors::errorRed, 0xE9FF3131, 0xE9FF3131},
        {"brandGreen", &ThemeColors::brandGreen, 0xFF42AB44, 0xFF42AB44},
        {"divider", &ThemeColors::divider, 0xFFEAEDF1, 0x26C9CACC},
        {"disabledFill", &ThemeColors::disabledFill, 0xFFBDBDBD, 0xFF585757},
        {"shimmerHighlight", &ThemeColors::shimmerHighlight, 0xFFF5F5F5, 0xFF585757},
        {"background", &ThemeColors::background, 0xFFFFFFFF, 0xFF363636},
        {"barrier", &ThemeColors::barrier, 0x8A000000, 0x997D7E7F},
        // Text slots: the design's colour in the light theme, a lighter one that reads on the dark page.
        {"accentText", &ThemeColors::accentText, 0xFF42AB44, 0xFF5CC45E},
        {"errorText", &ThemeColors::errorText, 0xE9FF3131, 0xFFFF8080},
        {"typographyGrey", &ThemeColors::typographyGrey, 0xFF969696, 0xFFA6A6A6},
        {"mutedOrLight", &ThemeColors::mutedOrLight, 0xFF7D7E7F, 0xFFBDBDBD},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(light.*c.member, c.light) << c.slot;
        EXPECT_EQ(dark.*c.member, c.dark) << c.slot;
    }
}

// The scheme's grounds as the design writes them, each resolved by the theme it is drawn in.
TEST(ZanthTheme, SchemeGroundsResolvePerBrightness) {
    const struct {
        const char* name;
        ArgbPair pair;
        Argb light;
        Argb dark;
    } cases[] = {
        {"halfOpaqueGround", app_colors::halfOpaqueGround, 0x80FFFFFFu, 0x80161616u},
        {"lightGreenGround", app_colors::lightGreenGround, 0xFFE2F6E2u, 0x1FE2F6E2u},
        {"orangeGround", app_colors::orangeGround, 0xFFFDF1E5u, 0x1FFF881Bu},
        {"blueGround", app_colors::blueGround, 0xFFE5F1FFu, 0x1F0047FFu},
        {"dialogBarrier", app_colors::dialogBarrier, 0x8A000000u, 0x997D7E7Fu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZanthTheme::light().pick(c.pair), c.light) << c.name;
        EXPECT_EQ(ZanthTheme::dark().pick(c.pair), c.dark) << c.name;
    }
}

TEST(ZanthTheme, ContrastRatioFollowsTheDefinitionForOpaqueAndTranslucentColours) {
    EXPECT_NEAR(contrastRatio(0xFF000000, 0xFFFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0xFFFFFFFF, 0xFFFFFFFF), 1.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0xFF767676, 0xFFFFFFFF), 4.54, 0.01);
    // Half-transparent black over white is the mid grey it shows as.
    EXPECT_NEAR(contrastRatio(0x80000000, 0xFFFFFFFF), contrastRatio(0xFF7F7F7F, 0xFFFFFFFF), 0.02);
    // A translucent background lies over the page first.
    EXPECT_NEAR(contrastRatio(0xFFFFFFFF, 0x26C9CACC, 0xFF161616), contrastRatio(0xFFFFFFFF, 0xFF313131),
                0.05);
}

TEST(ZanthTheme, EveryKitTextReadsAtFourAndAHalfToOneExceptTheDesignValuesKept) {
    for (const ZanthTheme* theme : {&ZanthTheme::light(), &ZanthTheme::dark()}) {
        const char* which = theme->isDark() ? "dark" : "light";
        for (const TextOnBackground& pair : kitTextPairs(*theme)) {
            const double ratio = contrastRatio(pair.text, pair.background, theme->colors().background);
            if (pair.kept)
                EXPECT_LT(ratio, 4.5) << which << ": " << pair.name << " reads now: no longer needs keeping";
            else
                EXPECT_GE(ratio, 4.5) << which << ": " << pair.name;
        }
    }
}

TEST(ZanthTheme, ThePaletteCarriesThePageTextAndAccentOfItsTheme) {
    for (const ZanthTheme* theme : {&ZanthTheme::light(), &ZanthTheme::dark()}) {
        const QPalette palette = themePalette(*theme);
        const ThemeColors& c = theme->colors();
        EXPECT_EQ(palette.color(QPalette::Window), qcolor(c.background));
        EXPECT_EQ(palette.color(QPalette::Base), qcolor(c.background));
        EXPECT_EQ(palette.color(QPalette::Text), qcolor(c.bodyText));
        EXPECT_EQ(palette.color(QPalette::WindowText), qcolor(c.bodyText));
        EXPECT_EQ(palette.color(QPalette::Highlight), qcolor(c.focusRing));
        EXPECT_EQ(palette.color(QPalette::PlaceholderText), qcolor(c.fieldHint));
        // Links Qt draws itself read like the kit's.
        EXPECT_EQ(palette.color(QPalette::Link), qcolor(c.accentText));
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), qcolor(c.disabledCaption));
    }
    EXPECT_LT(themePalette(ZanthTheme::dark()).color(QPalette::Window).lightness(), 80);
}

TEST(ZanthTheme, TextSlotsCarryTheAppFontAndColour) {
    const TextStyle body = ZanthTheme::light().text(TextRole::bodyLarge);
    EXPECT_EQ(body.family, "Inter");
    EXPECT_EQ(body.sizePx, 14);
    EXPECT_EQ(body.weight, 400);
    EXPECT_DOUBLE_EQ(body.lineHeight, 20.0 / 14);
    EXPECT_EQ(body.colour, QColor(Qt::black));
    EXPECT_EQ(ZanthTheme::dark().text(TextRole::bodyLarge).colour, QColor(Qt::white));
    EXPECT_EQ(ZanthTheme::light().text(TextRole::titleLarge).sizePx, 12);
    EXPECT_EQ(ZanthTheme::light().text(TextRole::headlineSmall).sizePx, 20);
    EXPECT_EQ(ZanthTheme::light().text(TextRole::bodySmall).colour, QColor(0xFF969696));
    EXPECT_EQ(ZanthTheme::dark().text(TextRole::bodySmall).colour, qcolor(ZanthTheme::dark().colors().typographyGrey));
}

TEST(AppFonts, InterAndTheIconFontAreShippedAndRegistered) {
    const AppFontsReport report = registerAppFonts();
    EXPECT_TRUE(report.missing.isEmpty()) << report.missing.join(", ").toStdString();
    EXPECT_TRUE(report.registered.contains("Inter-Regular.otf"));
    EXPECT_TRUE(report.registered.contains("ZanthIcons.ttf"));
    EXPECT_TRUE(QFontDatabase::families().contains("Inter"));
    // Registering again does nothing more.
    EXPECT_EQ(registerAppFonts().registered, report.registered);
}

TEST(AppFonts, TheIconFontHasTheAppsCodePointsAndNoLigatures) {
    registerAppFonts();
    const QRawFont raw(defaultFontsDir() + "/ZanthIcons.ttf", 24);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), "ZanthIcons");
    for (char32_t cp : {59393u, 59397u, 59412u, 59754u, 59759u, 59896u})
        EXPECT_TRUE(raw.supportsCharacter(cp)) << static_cast<unsigned>(cp);
    // The Material font's own code points and its ligature names are gone.
    EXPECT_FALSE(raw.supportsCharacter(char32_t(0xE5CD)));
    EXPECT_FALSE(raw.supportsCharacter(QChar('c')));

    // Glyph 59397, the close cross, draws ink.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        glyph::paint(p, QRectF(0, 0, 48, 48), 59397, 40, Qt::black, ZanthTheme::iconFamily());
    }
    int ink = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            ink += qAlpha(image.pixel(x, y)) > 128;
    EXPECT_GT(ink, 100);
    // The cross is symmetric about the centre of its box.
    EXPECT_GT(qAlpha(image.pixel(24, 24)), 128);
}

} // namespace

// A name's hash colour moves just far enough to read on its ground, in each theme, and keeps its
// hue; a colour that reads already stays.
TEST(ZanthTheme, AHashColourIsMadeToReadOnItsGroundInBothThemes) {
    const Argb navy = 0xFF1A237E;
    const Argb yellow = 0xFFFFEB3B;
    for (const ZanthTheme* theme : {&ZanthTheme::light(), &ZanthTheme::dark()}) {
        const Argb page = theme->colors().background;
        for (const Argb ink : {navy, yellow, Argb(0xFF42AB44), Argb(0xFF7D7E7F), Argb(0x80FF0000)}) {
            const Argb shown = readableInk(ink, page);
            EXPECT_GE(contrastRatio(shown, page), 4.5)
                << (theme->isDark() ? "dark " : "light ") << std::hex << ink << " became " << shown;
            if (contrastRatio(ink, page) >= 4.5) {
                EXPECT_EQ(shown, ink) << std::hex << ink;
            }
        }
    }
    // Navy on the dark page lightens, yellow on the light page darkens; neither turns grey.
    const Argb lifted = readableInk(navy, ZanthTheme::dark().colors().background);
    EXPECT_GT(qBlue(lifted), qRed(lifted));
    const Argb deepened = readableInk(yellow, ZanthTheme::light().colors().background);
    EXPECT_GT(qRed(deepened), qBlue(deepened));
    // The grey panel under a notice: the light grey in the light theme, never in the dark one.
    EXPECT_EQ(greyPanelFill(ZanthTheme::light()), ZanthTheme::light().colors().grayButtonFill);
    EXPECT_NE(greyPanelFill(ZanthTheme::dark()), ZanthTheme::dark().colors().grayButtonFill);
    EXPECT_GE(contrastRatio(ZanthTheme::dark().colors().bodyText, greyPanelFill(ZanthTheme::dark())), 4.5);
}

// The points programmes' coloured texts: the light theme keeps the design's colours; in the dark
// one each reads at 4.5:1 on the dark card and on the tinted ground it is written on.
TEST(ZanthTheme, ThePointsProgrammesTextTonesReadOnTheDarkCardAndKeepTheLightColours) {
    const ZanthTheme& light = ZanthTheme::light();
    const ZanthTheme& dark = ZanthTheme::dark();
    const Argb card = dark.colors().background;
    const struct {
        const char* name;
        ArgbPair tone;
        Argb designed;
        Argb darkGround; // translucent grounds lie on the card
        bool lightKept = true; // a text on a pale wash takes a darker tone in the light theme too
    } cases[] = {
        {"motivation grey caption", kMotivationStyle.grey, 0xFF7D7E7F, card},
        {"motivation green text", kMotivationStyle.greenText, 0xFF42AB44, card},
        {"motivation green on the reward badge", kMotivationStyle.greenOnWash, 0xFF42AB44, kMotivationStyle.rewardFill.dark,
         false},
        {"motivation cancelled amount", kMotivationStyle.cancelled, 0xFFF23030, card},
        {"motivation orange notice", kMotivationStyle.orangeText, 0xFFFF881B, kMotivationStyle.orangeFill.dark},
        {"motivation blue notice", kMotivationStyle.noticeBlueText, 0xFF4781D9, kMotivationStyle.noticeBlueFill.dark, false},
        {"motivation rating points", kMotivationStyle.ratingPoints, 0xFF969696, card},
        {"score grey caption", kScoreStyle.grey, 0xFF7D7E7F, card},
        {"score green points", kScoreStyle.greenText, 0xFF42AB44, card},
    };
    for (const auto& c : cases) {
        if (c.lightKept) {
            EXPECT_EQ(light.pick(c.tone), c.designed) << c.name;
        }
        EXPECT_GE(contrastRatio(dark.pick(c.tone), c.darkGround, card), 4.5) << c.name;
        // Under 4.5:1 in the dark before it took its own tone, so the pair is not a copy of it.
        EXPECT_LT(contrastRatio(c.designed, c.darkGround, card), 4.5) << c.name;
    }
    // A status label takes its table's colour in the light theme (but for the pale orange and the
    // red, which take their darker tone there) and a readable tone in the dark.
    for (const Argb status : {Argb(0xFF42AB44), Argb(0xFFF23030), Argb(0xFFFF881B), Argb(0xFF4781D9), Argb(0xFF7D7E7F)}) {
        if (status != 0xFFFF881B && status != 0xFFF23030) {
            EXPECT_EQ(motivationStatusText(status, false), status) << std::hex << status;
        }
        EXPECT_GE(contrastRatio(motivationStatusText(status, true), card), 4.5) << std::hex << status;
    }
    // A colour that reads already stays as it is.
    EXPECT_EQ(motivationStatusText(0xFF6DABF3, true), Argb(0xFF6DABF3));
}

// The other areas' coloured texts: the light theme keeps the design's colours; in the dark one each
// reads at 4.5:1 on the ground it is written on, where the light colour did not.
TEST(ZanthTheme, TheAreasTextTonesReadOnTheirDarkGroundsAndKeepTheLightColours) {
    const ZanthTheme& light = ZanthTheme::light();
    const ZanthTheme& dark = ZanthTheme::dark();
    const Argb card = dark.colors().background;
    const Argb greyChip = dark.colors().chipFill;
    const struct {
        const char* name;
        ArgbPair tone;
        Argb designed;
        Argb darkGround; // translucent grounds lie on the card
        bool lightKept = true; // a status tag's text takes a darker tone in the light theme too
    } cases[] = {
        {"a claim's secondary action", kClaimsStyle.detailLink, 0xFF42AB44, card},
        {"the feedback's delete action", kClaimFormsStyle.deleteText, 0xFF42AB44, card},
        {"a rejected claim's tag", kClaimsStyle.rejected.foreground, 0xFFF23030, kClaimsStyle.rejected.background.dark, false},
        {"a closed feedback's tag", kClaimFormsStyle.feedbackClosed.foreground, 0xFFF23030,
         kClaimFormsStyle.feedbackClosed.background.dark, false},
        {"an outdated quiz's tag", kQuizStyle.outdated.foreground, 0xFFF23030, kQuizStyle.outdated.background.dark, false},
        {"an idea's red tag", kIdeasStyle.red.foreground, 0xFFF23030, kIdeasStyle.red.background.dark, false},
        {"the unanswered invitations' action", kCalendarAnswerStyle.bannerAction, 0xFFFF881B,
         withOpacity(kCalendarAnswerStyle.bannerAccent, 0.12), false},
        {"an event's participants", kCalendarAnswerStyle.participants, 0xFF42AB44, card},
        {"the mailbox's fresh line", kMailboxStyle.fresh, 0xFF42AB44, card},
        {"the mailbox's stale line", kMailboxStyle.stale, 0xFFF23030, card},
        {"the news' chosen section", kNewsStyle.selectedTab, 0xFF42AB44, card},
        {"a quiz's right answers", kQuizStyle.correctCount, 0xFF42AB44, card},
        {"a quiz's deadline", kQuizStyle.deadline, 0xFFFF881B, dark.colors().orangeBackground, false},
        {"a trial quiz's tag", kQuizStyle.trialText, 0xFFFFFFFF, kQuizStyle.trialBackground, false},
        {"an information note", infoBlueText, 0xFF0047FF, app_colors::blueColorDull},
        {"a warning's text", warningOrangeText, 0xFFFF881B, app_colors::orangeColorDull, false},
        {"an attachment's name", attachmentName, 0xFF42AB44, greyChip, false},
        {"an info block's rows", infoBlockBlue, 0xFF4781D9, app_colors::blueColorDull, false},
        {"a sheet's critical action", criticalText, 0xFFF23030, card},
        {"an idea question's answer", kIdeasStyle.faqAnswer, 0xFF969696, greyChip},
        {"a tour's skip button on the dimmed screen", kIntroStyle.skip, 0xFF42AB44, 0xFF343333},
        {"the tour's invitations", kMessengerIntroStyle.invitations, 0xFFFF881B, 0xFF4C4C4C},
        {"the tour's forwarder on the own frame", kMessengerIntroStyle.forwarderName, 0xFF0047FF,
         kMessengerIntroStyle.ownForwardFrame.dark},
    };
    for (const auto& c : cases) {
        if (c.lightKept) {
            EXPECT_EQ(light.pick(c.tone), c.designed) << c.name;
        }
        EXPECT_GE(contrastRatio(dark.pick(c.tone), c.darkGround, card), 4.5) << c.name;
        EXPECT_LT(contrastRatio(c.designed, c.darkGround, card), 4.5) << c.name;
    }
    // The absences' legend writes near black on each status's colour.
    for (const ArgbPair& absence : kCabinetStyle.absence)
        EXPECT_GE(contrastRatio(0xFF1C1C1C, absence.dark), 4.5) << std::hex << absence.dark;
}

// The pale grey, orange and sky blue the designers write as text read about 2:1 in the light theme,
// and the status tags' accents under 4.5:1 on their washes; as text they take a darker tone of
// their hue there, and the dark theme keeps its own.
TEST(ZanthTheme, ThePaleAccentsAsTextTakeADarkerToneInTheLightTheme) {
    const ZanthTheme& light = ZanthTheme::light();
    const Argb white = light.colors().background;
    const struct {
        const char* name;
        Argb shown;    // the light theme's text
        Argb designed; // the accent it stands for
        Argb ground;
    } cases[] = {
        {"a past event's time", light.pick(kCalendarStyle.pastTime), 0xFFB0B1B2, white},
        {"a day without events", light.pick(kCalendarStyle.listEmptyDay), 0xFFB0B1B2, white},
        {"a quiz's description", light.pick(kQuizStyle.description), 0xFFB0B1B2, white},
        {"a claim in work", light.pick(kClaimsStyle.inWork.foreground), 0xFFFF881B, kClaimsStyle.inWork.background.light},
        {"a claim under check", light.pick(kClaimsStyle.check.foreground), 0xFFFF881B, kClaimsStyle.check.background.light},
        {"a failed feedback check", light.pick(kClaimFormsStyle.feedbackFailed.foreground), 0xFFFF881B,
         kClaimFormsStyle.feedbackFailed.background.light},
        {"an idea's orange tag", light.pick(kIdeasStyle.orange.foreground), 0xFFFF881B, kIdeasStyle.orange.background.light},
        {"an important news mark", light.pick(kNewsStyle.important), 0xFFFF881B, white},
        {"a motivation notice", light.pick(kMotivationStyle.orangeInk), 0xFFFF881B, kMotivationStyle.orangeFill.light},
        {"a motivation status in orange", motivationStatusText(0xFFFF881B, false), 0xFFFF881B, white},
        {"a motivation status in sky blue", motivationStatusText(0xFF6DABF3, false), 0xFF6DABF3, white},
        {"points added to the wallet", light.pick(kMotivationStyle.addedText), 0xFF6DABF3, white},
        {"the unanswered invitations' action", light.pick(kCalendarAnswerStyle.bannerAction), 0xFFFF881B,
         kCalendarAnswerStyle.bannerGround},
        // On the orange notices' light wash.
        {"a quiz's deadline", light.pick(kQuizStyle.deadline), 0xFFFF881B, 0xFFFDF1E5},
        {"a warning's text", light.pick(warningOrangeText), 0xFFFF881B, 0xFFFDF1E5},
        {"an info block's rows", light.pick(infoBlockBlue), 0xFF4781D9, kNoticeStyle.infoBlockLight},
        {"a claim's creation line", light.pick(kClaimsStyle.othersCaption), 0xFFB0B1B2, light.colors().scaffoldBackground},
        // The red, green, blue and orange texts on the other pale grounds.
        {"a code's error message", light.pick(errorMessageText), 0xFFF23030, light.colors().scaffoldBackground},
        {"an attachment's name on its chip", light.pick(attachmentName), 0xFF42AB44, light.colors().chipFill},
        {"a price on its reward ground", light.pick(kMotivationStyle.greenOnWash), 0xFF42AB44,
         kMotivationStyle.rewardFill.light},
        {"the shop's phone on the blue notice", light.pick(kMotivationStyle.greenOnWash), 0xFF42AB44,
         kMotivationStyle.noticeBlueFill.light},
        {"the blue notice's text", light.pick(kMotivationStyle.noticeBlueText), 0xFF4781D9,
         kMotivationStyle.noticeBlueFill.light},
        {"a rejected task's status on its tint", motivationStatusText(0xFFF23030, false), 0xFFF23030,
         laidOver(withOpacity(0xFFF23030, 0.12), white)},
        {"a form's orange notice on the scaffold", light.pick(kClaimsStyle.noticeOrange), 0xFFFF881B,
         laidOver(app_colors::orangeColorDull, light.colors().scaffoldBackground)},
        {"a task's deadline", light.pick(kTasksStyle.deadline), 0xFFFF881B, white},
        {"a trial quiz's tag", light.pick(kQuizStyle.trialText), 0xFFFFFFFF, kQuizStyle.trialBackground},
        // White on the new meeting's half-clear blue, as it is dragged and in the tour's picture.
        {"a dragged new meeting's texts", light.pick(kCalendarStyle.newMeetingText), 0xFFFFFFFF,
         laidOver(withOpacity(kCalendarStyle.newMeeting.light, 0.5), white)},
        {"the tour's new meeting", light.pick(kCalendarStyle.newMeetingText), 0xFFFFFFFF,
         laidOver(kCalendarMockStyle.newMeetingTile, white)},
        // The status tags' accents on their washes.
        {"a completed claim's tag", light.pick(kClaimsStyle.completed.foreground), 0xFF42AB44,
         kClaimsStyle.completed.background.light},
        {"a rejected claim's tag", light.pick(kClaimsStyle.rejected.foreground), 0xFFF23030,
         kClaimsStyle.rejected.background.light},
        {"a registered claim's tag", light.pick(kClaimsStyle.registered.foreground), 0xFF4781D9,
         kClaimsStyle.registered.background.light},
        {"a closed claim's tag", light.pick(kClaimsStyle.closed.foreground), 0xFF7D7E7F, kClaimsStyle.closed.background.light},
        {"a feedback in work", light.pick(kClaimFormsStyle.feedbackInWork.foreground), 0xFF42AB44,
         kClaimFormsStyle.feedbackInWork.background.light},
        {"a new feedback", light.pick(kClaimFormsStyle.feedbackNew.foreground), 0xFF4781D9,
         kClaimFormsStyle.feedbackNew.background.light},
        {"a completed feedback", light.pick(kClaimFormsStyle.feedbackCompleted.foreground), 0xFF8B6BE5,
         kClaimFormsStyle.feedbackCompleted.background.light},
        {"a feedback under check", light.pick(kClaimFormsStyle.feedbackCheck.foreground), 0xFF7D7E7F,
         kClaimFormsStyle.feedbackCheck.background.light},
        {"a closed feedback", light.pick(kClaimFormsStyle.feedbackClosed.foreground), 0xFFF23030,
         kClaimFormsStyle.feedbackClosed.background.light},
        {"an active quiz's tag", light.pick(kQuizStyle.active.foreground), 0xFF42AB44, kQuizStyle.active.background.light},
        {"an outdated quiz's tag", light.pick(kQuizStyle.outdated.foreground), 0xFFF23030, kQuizStyle.outdated.background.light},
        {"a completed quiz's tag", light.pick(kQuizStyle.completed.foreground), 0xFF7D7E7F,
         kQuizStyle.completed.background.light},
        {"an idea's green tag", light.pick(kIdeasStyle.green.foreground), 0xFF42AB44, kIdeasStyle.green.background.light},
        {"an idea's red tag", light.pick(kIdeasStyle.red.foreground), 0xFFF23030, kIdeasStyle.red.background.light},
        {"an idea's grey tag", light.pick(kIdeasStyle.grey.foreground), 0xFF7D7E7F, kIdeasStyle.grey.background.light},
    };
    for (const auto& c : cases) {
        EXPECT_LT(contrastRatio(c.designed, c.ground), 4.5) << c.name;
        EXPECT_GE(contrastRatio(c.shown, c.ground), 4.5) << c.name;
    }
    // The dark theme's tiles of a new meeting are deep enough for the white the design writes.
    const ZanthTheme& dark = ZanthTheme::dark();
    EXPECT_EQ(dark.pick(kCalendarStyle.newMeetingText), 0xFFFFFFFFu);
    for (const Argb tile : {withOpacity(kCalendarStyle.newMeeting.dark, 0.5), kCalendarMockStyle.newMeetingTile})
        EXPECT_GE(contrastRatio(0xFFFFFFFF, laidOver(tile, dark.colors().background)), 4.5) << std::hex << tile;
    EXPECT_EQ(ZanthTheme::dark().pick(kMotivationStyle.addedText), kMotivationStyle.added);
    EXPECT_EQ(motivationStatusText(0xFF42AB44, false), 0xFF42AB44u) << "the light theme keeps the other accents";
}
