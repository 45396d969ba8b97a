// The kit's controls as they look with the keyboard's focus: the 2-px ring in the accent.

#include "gallery.h"

#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/interval_date_picker.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/components/month_calendar.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/horizontal_text_progress_bar.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using zanth::KitContext;

// Every control inside that Tab reaches shows its ring at once, as one of them would with the focus.
QWidget* ringed(QWidget* root) {
    // The search goes through all levels but leaves out the root, which is added by hand below so
    // that a single control passed directly is handled too.
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        // Looks at direct children only. A recursive search would also match plain containers,
        // such as the box around a row of buttons, because a ring lies somewhere beneath them.
        const bool ringed = w->findChild<zanth::FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
        // Tests the Tab bit alone, so a strong focus policy passes while a control that takes
        // focus only by click is skipped: the keyboard could never put a ring there.
        if (ringed && (w->focusPolicy() & Qt::TabFocus))
            zanth::FocusRing::setForced(w, true);
    }
    // Returned so that the call can wrap a builder in a single expression.
    return root;
}

// A column of widgets. Adding them to the layout makes them children of the box, so deleting the
// box deletes them all.
QWidget* stacked(const QList<QWidget*>& widgets) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(12);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return box;
}

QWidget* row(const QList<QWidget*>& widgets, Qt::Alignment alignment = Qt::AlignVCenter) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(16);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, alignment);
    // Takes up the spare width, so the controls stay together on the left instead of spreading
    // out.
    layout->addStretch();
    return box;
}

QWidget* actionButtons(KitContext& kit) {
    QList<QWidget*> buttons;
    for (const auto type : {zanth::ZanthActionButtonType::main, zanth::ZanthActionButtonType::outlined,
                            zanth::ZanthActionButtonType::grayButton}) {
        zanth::ZanthActionButton::Settings s;
        s.text = QStringLiteral("Подтвердить");
        s.type = type;
        // True for the outlined button alone; the other two get false.
        s.greyBorder = type == zanth::ZanthActionButtonType::outlined;
        s.onTap = [] {};
        auto* button = new zanth::ZanthActionButton(kit, s);
        // Equal widths make the styles comparable. Three buttons of 160, two gaps of 16 and
        // margins of 4 on each side come to 520, which fits the sample's 540.
        button->setFixedWidth(160);
        buttons << button;
    }
    return row(buttons);
}

QWidget* smallControls(KitContext& kit) {
    zanth::ZanthCheckbox::Settings off;
    off.onChanged = [](bool) {};
    // Copied after the handler is set, so both boxes respond to clicks and differ only in their
    // value.
    zanth::ZanthCheckbox::Settings on = off;
    on.value = true;
    zanth::ZanthIconButton::Settings icon;
    icon.icon = 59397;
    icon.onTap = [] {};
    icon.tooltip = QStringLiteral("Закрыть");
    // Elements in a braced list are evaluated from left to right, so the controls are also created
    // in the order they appear.
    return row({new zanth::ZanthCheckbox(kit, off), new zanth::ZanthCheckbox(kit, on),
                new zanth::ZanthIconButton(kit, icon)});
}

QWidget* padded(QWidget* content) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(content);
    return box;
}

QWidget* fields(KitContext& kit) {
    // The field takes the store by reference, so the store is made first and adopted by the field
    // below; otherwise it would either leak or have to be deleted by hand.
    auto* store = new zanth::ZanthTextFieldStateLocal;
    // The result is kept in a named local until the function ends, and nothing here waits on it.
    // Q_UNUSED only silences the warning about the unread variable.
    auto initializing = store->initialize(QStringLiteral("Отчёт за квартал"));
    Q_UNUSED(initializing);
    zanth::ZanthTextField::Settings text;
    text.label = QStringLiteral("Название");
    auto* field = new zanth::ZanthTextField(kit, *store, text);
    store->setParent(field);

    zanth::ZanthDropdown::Settings choice;
    choice.items = {{QStringLiteral("it"), QStringLiteral("Техническая поддержка")},
                    {QStringLiteral("hr"), QStringLiteral("Кадровые вопросы")}};
    // Must follow the filling of the list: first() on an empty list is not allowed.
    choice.value = choice.items.first();
    choice.hint = QStringLiteral("Тема");
    choice.onChanged = [](const zanth::ZanthDropdownOption&) {};
    auto* dropdown = new zanth::ZanthDropdown(kit, choice);
    dropdown->setFixedHeight(zanth::ZanthDropdown::kBoxHeight);

    auto* dates = new zanth::IntervalDatePickerStateLocal;
    auto starting = dates->initialize();
    Q_UNUSED(starting);
    // Only the start of the interval is given a date, so one picker shows a filled field beside an
    // unfilled one.
    dates->fromState()->saveDate(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    auto* interval = new zanth::IntervalDatePicker(kit, *dates, {});
    dates->setParent(interval);
    return stacked({field, dropdown, interval});
}

QWidget* drawnControls(KitContext& kit) {
    zanth::ZanthSwitcher::Settings on;
    on.value = true;
    on.onChanged = [](bool) {};
    // Made in the order they stand: Tab follows the order of making.
    auto* sw = new zanth::ZanthSwitcher(kit, on);

    auto* wheel = new zanth::ZanthWheelColumn;
    zanth::ZanthWheelColumn::Entries days;
    // Both ends are included in this day range, and the wheel is later moved to 14, about the
    // middle, so there are entries above and below it. The jump comes after the entries are set.
    days.firstItem = 1;
    days.lastItem = 31;
    days.label = [](int item) { return QString::number(item); };
    wheel->setEntries(days);
    zanth::ZanthWheelColumn::EntryBox box;
    box.paddingRight = 16;
    box.outerAlignment = Qt::AlignHCenter;
    wheel->setEntryBox(box);
    wheel->setColours(zanth::qcolor(kit.theme().colors().bodyText),
                      zanth::qcolor(kit.theme().colors().typographyGrey));
    wheel->jumpToItem(14);
    wheel->setFixedSize(80, 150);

    auto* text = new zanth::TextView(QStringLiteral("Карточка мероприятия"),
                                     kit.theme().text(zanth::TextRole::bodyLarge));
    zanth::ZanthClickable::Settings card;
    card.onTap = [] {};
    card.scaleOnPress = true;
    card.background = zanth::qcolor(kit.theme().colors().background);
    card.border = zanth::ZanthClickableBorder{zanth::CornerRadii::all(12), {}, 0};
    auto* tap = new zanth::ZanthClickable(kit, padded(text), card);
    // A fixed 220 by 80, so the card does not shrink to its text. With the wheel's 80, two gaps of
    // 16 and margins of 8 in total, that makes 340 of the 420 available and leaves 80 for the
    // switch.
    tap->setFixedSize(220, 80);
    // Tops in line: controls of unlike heights read as one line, left to right.
    return row({sw, wheel, tap}, Qt::AlignTop);
}

QWidget* coveredControls(KitContext& kit) {
    zanth::HorizontalTextProgressBar::Settings reading;
    // The three reading values are set separately and have to agree by hand: 4 of 12 pages is 33.3
    // percent, given as 33.
    reading.pagesCount = 12;
    reading.currentPage = 4;
    reading.percent = 33;
    reading.onChanged = [](int) {};
    auto* progress = new zanth::HorizontalTextProgressBar(kit, reading);
    progress->setFixedHeight(zanth::HorizontalTextProgressBar::kMinHeight);

    auto* message = new zanth::TextView(QStringLiteral("Встреча переносится на завтра, 10:00"),
                                        kit.theme().text(zanth::TextRole::bodyLarge));
    // One action is enough to give the wrapped message a menu; the sample shows the focused item,
    // and nothing here opens that menu.
    zanth::ZanthQuickActionsWrap::Settings menu;
    zanth::ZanthQuickActionData reply;
    reply.title = QStringLiteral("Ответить");
    menu.actions = {reply};
    auto* item =
        new zanth::ZanthQuickActionsWrap(kit, padded(message), menu, {nullptr, nullptr, [] { return true; }});
    return stacked({progress, item});
}

// The first two samples use the same buttons, first as they are and then through ringed(), so the
// ring is the only difference. Every other sample is ringed as well.
const gallery::Registration focusGallery("focus", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"focus_ring",
         {
             {"unfocused", [](KitContext& kit) { return actionButtons(kit); }, 540},
             {"action buttons focused: main, outlined, grey",
              [](KitContext& kit) { return ringed(actionButtons(kit)); }, 540},
             {"check boxes and an icon button focused",
              [](KitContext& kit) { return ringed(smallControls(kit)); }},
             {"month calendar, the keyboard's day",
              [](KitContext& kit) -> QWidget* {
                  // A fixed date instead of the current one, so the calendar shows the same month
                  // and marked day whenever the gallery is run.
                  const QDate today(2024, 3, 14);
                  return ringed(new zanth::MonthCalendar(kit, zanth::MonthCalendar::standard(today, today)));
              },
              350},
             {"text field, drop-down and date fields focused",
              [](KitContext& kit) { return ringed(fields(kit)); }, 420},
             {"switch, wheel and scale-tap card focused",
              [](KitContext& kit) { return ringed(drawnControls(kit)); }, 420},
             {"reading progress and a quick-actions item focused",
              [](KitContext& kit) { return ringed(coveredControls(kit)); }, 420},
         }});
    return elements;
});

} // namespace
