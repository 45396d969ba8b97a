#include "intro_pages.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::intro {

namespace {

constexpr char32_t kChevronGlyph = 0xE952;
constexpr char32_t kMessengerGlyph = 0xE8E4;
constexpr char32_t kCalendarGlyph = 0xE946;
constexpr char32_t kScoreGlyph = 0xE8AB;

GlyphIcon* glyph(KitContext& kit, char32_t code) {
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), code, 16, qcolor(kit.theme().colors().icon));
    followThemeColour(kit, icon, [](const ZanthTheme& theme) { return qcolor(theme.colors().icon); });
    return icon;
}

// The app bar over a scrolling column of rows, on the scaffold's background.
QVBoxLayout* listFrame(KitContext& kit, QWidget* page, const QString& title, std::function<void()> close) {
    page->setAutoFillBackground(true);
    followTheme(kit, page, [page](const ZanthTheme& theme) {
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().scaffoldBackground));
        page->setPalette(palette);
    });
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = title;
    bar.titleMaxLines = 2;
    bar.onBack = std::move(close);
    auto* appBar = new ZanthAppBar(kit, bar, page);
    appBar->setFixedHeight(appBar->preferredHeight());
    layout->addWidget(appBar);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* column = new QWidget(scroll);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 12, 0, 0);
    rows->setSpacing(0);
    rows->addStretch(1);
    scroll->setWidget(column);
    column->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    return rows;
}

ZanthListTile* row(KitContext& kit, QVBoxLayout* rows, const QString& name, const QString& title,
                   std::optional<char32_t> leading,
                   std::optional<ThemedTextStyle> style, std::function<void()> tap) {
    ZanthListTile::Settings s;
    s.value = title;
    s.valueMaxLines = 2;
    if (style)
        s.valueTextStyle = (*style)(kit.theme());
    s.padding = QMargins(24, 12, 24, 12);
    if (leading) {
        s.leading = glyph(kit, *leading);
        s.indentLeading = 16;
    }
    s.trailing = glyph(kit, kChevronGlyph);
    s.onTap = std::move(tap);
    s.semanticLabelValue = title;
    auto* tile = new ZanthListTile(kit, s, rows->parentWidget());
    tile->setObjectName(name);
    tile->setFocusPolicy(Qt::StrongFocus);
    tile->setAccessibleName(title);
    rows->insertWidget(rows->count() - 1, tile);
    return tile;
}

} // namespace

IntrosPage::IntrosPage(IntrosPagesContext context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("IntrosPage"));
    KitContext& kit = *context.kit;
    QVBoxLayout* rows = listFrame(kit, this, title(), context.close);
    m_rows << row(kit, rows, kRowName, QStringLiteral("Мессенджер"), kMessengerGlyph, {}, context.openMessengerList);
    auto replay = context.replay;
    if (context.offersCalendar && context.offersCalendar())
        m_rows << row(kit, rows, kRowName, QStringLiteral("Календарь"), kCalendarGlyph, {}, [replay] {
            if (replay)
                replay(IntroModule::calendar, 0, std::nullopt);
        });
    if (context.haveScoreCurrentQuarter && context.haveScoreCurrentQuarter())
        m_rows << row(kit, rows, kRowName, QStringLiteral("Балльная мотивация"), kScoreGlyph, {}, [replay] {
            if (replay)
                replay(IntroModule::scoreMotivation, 0, std::nullopt);
        });
}

QList<IntrosMessengerPage::Row> IntrosMessengerPage::rowsFor(const IntroVersions& messenger) {
    const auto total = [&messenger](QList<int> positions) { return getTotalStepsLength(messenger, positions); };
    return {
        {QStringLiteral("Общее"), 0, std::nullopt},
        {QStringLiteral("Добавление в канал, группу"), total({1}), total({1, 2})},
        {QStringLiteral("Быстрый доступ  и действия с контентом"), total({1, 2}), total({1, 2, 3})},
        {QStringLiteral("Избранное для диалогов"), total({1, 2, 3}), total({1, 2, 3, 4})},
    };
}

IntrosMessengerPage::IntrosMessengerPage(IntrosPagesContext context, const IntroVersions& messenger, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("IntrosMessengerPage"));
    KitContext& kit = *context.kit;
    QVBoxLayout* rows = listFrame(kit, this, QStringLiteral("Мессенджер"), context.close);
    const ThemedTextStyle style = [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().strongText));
    };
    auto replay = context.replay;
    for (const Row& r : rowsFor(messenger))
        m_rows << row(kit, rows, kRowName, r.title, std::nullopt, style, [replay, r] {
            if (replay)
                replay(IntroModule::messenger, r.start, r.end);
        });
}

} // namespace zanth::intro
