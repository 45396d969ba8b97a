/*
 * Builds the sheet that switches the calendar's view, and the text label used on the calendar's
 * forms. The sheet makes one row for each entry of a fixed option list and marks the one that
 * matches the root store's view at that moment. A tap goes through choose(), which closes the
 * sheet by the context's hook and then starts the switch on the root store. The sheet keeps a
 * reference to the context, so the context must outlive it.
 */
#include "dazez_calendar_change_view_bottom_sheet.h"

#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace zanth::calendar {

// The list is built at the first call and lives until the program ends, so references to its
// entries stay valid. It offers WEEK7 but not WEEK5: while the store is in WEEK5, no row matches
// and none is checked.
const QList<DazezCalendarChangeViewBottomSheet::Option>& DazezCalendarChangeViewBottomSheet::options() {
    static const QList<Option> all = {
        {QStringLiteral("Расписание"), kCalendarStyle.timetableTile,
         QStringLiteral("packages/zanth_common/assets/images/calendar/date_calendar_1.png"),
         CalendarView::TIMETABLE},
        {QStringLiteral("День"), kCalendarStyle.dayTile,
         QStringLiteral("packages/zanth_common/assets/images/calendar/date_calendar_2.png"),
         CalendarView::DAY},
        {QStringLiteral("Неделя"), kCalendarStyle.weekTile,
         QStringLiteral("packages/zanth_common/assets/images/calendar/date_calendar.png"),
         CalendarView::WEEK7},
        {QStringLiteral("Производственный календарь"), kCalendarStyle.yearTile,
         QStringLiteral("packages/zanth_common/assets/images/calendar/date_calendar_3.png"),
         CalendarView::MONTH},
    };
    return all;
}

DazezCalendarChangeViewBottomSheet::DazezCalendarChangeViewBottomSheet(CalendarViewContext& context,
                                                                       QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("DazezCalendarChangeViewBottomSheet"));
    setAccessibleName(QStringLiteral("Вид календаря"));
    KitContext& kit = context.kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    column->addWidget(new BottomSheetSwiper(kit, this), 0, Qt::AlignHCenter);
    auto* title = themedText(
        kit, QStringLiteral("Вид календаря"),
        [](const ZanthTheme& t) { return t.text(TextRole::titleLarge).withSize(20).withWeight(500); }, this);
    title->setObjectName(QStringLiteral("DazezCalendarChangeViewBottomSheet__title"));
    auto* titleRow = new QVBoxLayout;
    titleRow->setContentsMargins(24, 12, 24, 12);
    titleRow->addWidget(title);
    column->addLayout(titleRow);
    // Read once for the whole sheet: the check marks show the view at the time of opening and do
    // not follow later changes.
    const CalendarView current = context.root.calendarView();
    for (int i = 0; i < options().size(); ++i) {
        const Option& option = options().at(i);
        if (i > 0)
            column->addWidget(new ZanthDivider(kit, this));
        auto* row = new InkSurface(this);
        row->setObjectName(QStringLiteral("DazezCalendarChangeViewBottomSheet__option"));
        row->setFocusPolicy(Qt::StrongFocus);
        row->setAccessibleName(option.title);
        // The tile and its padding: the surface itself asks for no height of its own.
        row->setMinimumHeight(34 + 24);
        const CalendarView view = option.view;
        row->setOnTap([this, view] { choose(view); });
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(24, 12, 24, 12);
        line->setSpacing(16);
        UIImageView::Settings picture;
        picture.source = option.picture;
        picture.width = 24;
        picture.height = 24;
        picture.fit = BoxFit::contain;
        auto* tile = new QWidget(row);
        tile->setFixedSize(34, 34);
        tile->setObjectName(QStringLiteral("DazezCalendarChangeViewBottomSheet__tile"));
        const QColor tileColour = qcolor(option.tile);
        // The selector names the tile, so the background and its round corners do not spread to
        // the picture inside. HexArgb writes the alpha first, as in #ffe0f0ff, which keeps a
        // translucent tile colour translucent.
        tile->setStyleSheet(
            QStringLiteral(
                "#DazezCalendarChangeViewBottomSheet__tile { background: %1; border-radius: 8px; }")
                .arg(tileColour.name(QColor::HexArgb)));
        tile->setAttribute(Qt::WA_StyledBackground);
        auto* image = new UIImageView(kit, picture, tile);
        // Centred by hand, as the tile has no layout: 5 + 24 + 5 fills its 34 pixels.
        image->setGeometry(5, 5, 24, 24);
        line->addWidget(tile);
        auto* text = themedText(
            kit, option.title, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, row);
        text->setMaxLines(2);
        text->setEllipsis(true);
        line->addWidget(text, 1, Qt::AlignVCenter);
        auto* check =
            new GlyphIcon(ZanthTheme::iconFamily(), kCheckGlyph, 16, qcolor(kCalendarStyle.check), row);
        check->setObjectName(QStringLiteral("DazezCalendarChangeViewBottomSheet__check"));
        // The mark exists in every row and is merely hidden in the others, so the text has the
        // same room in each row and checks() can answer for all of them.
        check->setVisible(view == current);
        line->addWidget(check);
        column->addWidget(row);
        m_rows << row;
        m_checks << check;
        // The mark is a bare glyph, so the chosen state is also given in words for screen readers.
        if (view == current)
            row->setAccessibleDescription(QStringLiteral("выбрано"));
    }
}

QSize DazezCalendarChangeViewBottomSheet::sizeHint() const {
    return layout() ? layout()->sizeHint() : QWidget::sizeHint();
}

QList<bool> DazezCalendarChangeViewBottomSheet::checks() const {
    QList<bool> out;
    // isHidden() tells what was set on the mark itself. isVisible() would be false for all of them
    // until the sheet is on screen.
    for (QWidget* check : m_checks)
        out << !check->isHidden();
    return out;
}

void DazezCalendarChangeViewBottomSheet::choose(CalendarView view) {
    // The root is taken into a local first: closing may destroy the sheet, and after that no
    // member may be touched. The switch is spawned on the root for the same reason, so that it
    // does not end with the sheet.
    DazezCalendarState* root = &m_context.root;
    // The selected day moves before the view changes, so the year view finds today already
    // selected when it appears.
    if (view == CalendarView::MONTH)
        root->selectedDay().set(clock::now());
    // The sheet goes first; the switch runs after it, not awaited.
    if (m_context.hooks.closeSheet)
        m_context.hooks.closeSheet(this);
    spawn(root, root->changeCalendarView(view), "the calendar's view switch");
}

// The style passed to TextView has neither the label's line height nor its colour. Both come from
// the function given to followThemeStyle, which derives them from the theme it receives, so the
// label can change between light and dark.
DazezCalendarEventFormPage::Label::Label(KitContext& kit, const QString& text, QWidget* parent)
    : TextView(text, kit.theme().text(TextRole::titleSmall), parent) {
    setObjectName(QStringLiteral("DazezCalendarEventFormPage__label"));
    followThemeStyle(kit, this, [](const ZanthTheme& t) {
        return t.text(TextRole::titleSmall)
            .withLineHeight(1.4)
            .withColour(qcolor(t.pick(kCalendarStyle.fieldLabel)));
    });
}

} // namespace zanth::calendar
