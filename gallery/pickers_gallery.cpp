// The date pickers (the wheel sheet's body, the formatted field, the month calendar and its card
// under a field, the date input and the range with its error) and the users picker's chips.

#include "gallery.h"

#include "zanth_common/ui/components/date_input.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/date_picker.h"
#include "zanth_common/ui/components/interval_date_picker.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/components/month_calendar.h"
#include "zanth_common/ui/components/overlay_controller.h"
#include "zanth_common/ui/components/users_chips.h"
#include "zanth_common/ui/components/zanth_calendar_date_picker.h"
#include "zanth_common/ui/components/zanth_date_picker.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/overlay_layer.h"

#include <QLineEdit>
#include <QTimer>

namespace {

using zanth::KitContext;

// Hour and minute default to 0, so a call with a date alone means local midnight. An impossible
// date does not throw; it gives an invalid QDateTime.
QDateTime at(int y, int m, int d, int hour = 0, int minute = 0) {
    return QDateTime(QDate(y, m, d), QTime(hour, minute));
}

// Describes one formatted field. The lambda runs after this function has returned, so it captures
// its arguments by value; a reference would dangle by then. An empty value gives the field with
// nothing chosen.
gallery::Sample datePickerField(const QString& state, std::optional<QDateTime> value,
                                zanth::ExtWheelDatePickerMode mode, bool clearable, bool icon) {
    return {state,
            [value, mode, clearable, icon](KitContext& kit) -> QWidget* {
                zanth::ZanthDatePicker::Settings s;
                s.value = value;
                s.mode = mode;
                s.label = QStringLiteral("Дата и время поездки");
                s.isClearable = clearable;
                // The icon is built inside the factory because its colour comes from the kit's
                // theme, and because each picker needs an icon of its own. Without the flag the
                // setting keeps its default.
                if (icon)
                    s.icon = new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59512, 20,
                                                  zanth::qcolor(kit.theme().colors().icon));
                return new zanth::ZanthDatePicker(kit, s);
            },
            340};
}

// Describes a calendar with one day selected, open on its days or on the grid of years.
gallery::Sample calendar(const QString& state, QDate selected, bool yearGrid) {
    return {state, [selected, yearGrid](KitContext& kit) -> QWidget* {
                // The second date is a constant shared by the three samples and not read from the
                // clock, so the highlighted days look the same whenever the gallery is opened.
                auto* c = new zanth::MonthCalendar(
                    kit, zanth::MonthCalendar::standard(selected, QDate(2023, 1, 17)));
                // The width is fixed at 350 and the height comes from the size hint. It is taken
                // before the delayed switch below, so the year grid sample has the height of the
                // month view.
                c->setFixedSize(350, c->sizeHint().height());
                // A zero timer fires once control is back in the event loop, so the switch happens
                // after the factory has handed over the calendar. Passing c as the context cancels
                // the call if the calendar is deleted first.
                if (yearGrid)
                    QTimer::singleShot(0, c, [c] { c->setYearGrid(true); });
                return c;
            }};
}

// Builds a range picker together with the state it edits. When inverted is set and to has a value,
// from must have one too, because the end date is computed from it.
gallery::Sample interval(const QString& state, std::optional<QDateTime> from, std::optional<QDateTime> to,
                         bool dash, bool labelInside, bool inverted) {
    return {state,
            [=](KitContext& kit) -> QWidget* {
                // The store has no owner until it is parented to the picker further down, so the
                // steps between must not return early.
                auto* store = new zanth::IntervalDatePickerStateLocal;
                auto initializing = store->initialize();
                // The result of initialize stays in a local until the factory returns; the macro
                // just silences the warning about an unused variable. The dates are saved after
                // this call, on top of whatever state it sets up.
                Q_UNUSED(initializing);
                if (from)
                    store->fromState()->saveDate(from);
                // With inverted set, to serves merely as a switch and its value is ignored: a
                // start on the 10th gives an end on the 9th, one day too early, which brings up
                // the error line.
                if (to)
                    store->toState()->saveDate(inverted ? from->addDays(-1) : to);
                zanth::IntervalDatePicker::Settings s;
                s.showDash = dash;
                s.isLabelInside = labelInside;
                // The dash flag sets three things at once: both labels and the wheel input.
                // Without it the labels and the input type stay at their defaults, which the
                // caption of the first sample names as a calendar.
                if (dash) {
                    s.startLabel = QStringLiteral("От");
                    s.endLabel = QStringLiteral("До");
                    s.type = zanth::DateInputType::wheel;
                }
                auto* picker = new zanth::IntervalDatePicker(kit, *store, s);
                // The picker was given a reference to the store, so the two must live equally
                // long. As a child, the store is deleted by the QWidget base destructor, after the
                // picker's own destructor and members are done, so the reference holds until then.
                store->setParent(picker);
                return picker;
            },
            400};
}

const gallery::Registration pickersGallery("pickers", [] {
    QList<gallery::Element> elements;
    using Mode = zanth::ExtWheelDatePickerMode;
    // The fields differ in mode and in what sits beside the text. The minute 7 in the third one
    // shows whether minutes are padded with a zero, as in 14:07.
    elements.push_back(
        {"zanth_date_picker",
         {
             datePickerField("empty", std::nullopt, Mode::date, false, false),
             datePickerField("date", at(2024, 3, 5), Mode::date, false, false),
             datePickerField("date and time, clearable", at(2024, 3, 5, 14, 7), Mode::dateAndTime, true,
                             false),
             datePickerField("month and year, calendar glyph", at(2024, 3, 5), Mode::monthYear, false, true),
         }});
    elements.push_back({"date_picker_sheet_body",
                        {
                            {"5 March 2024 on the wheels",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::DatePicker::Settings s;
                                 s.initialDate = at(2024, 3, 5);
                                 // Confirming does nothing here; the sample shows just the body of
                                 // the sheet, with no sheet around it to close.
                                 s.onConfirm = [](const QDateTime&) {};
                                 return new zanth::DatePicker(kit, s);
                             },
                             400},
                        }});
    // The year grid sample selects a day in another year than the fixed date, so the two can be
    // told apart on the grid.
    elements.push_back({"month_calendar",
                        {
                            calendar("January 2023: holidays and weekends red, today green, ring on the 17th",
                                     QDate(2023, 1, 17), false),
                            calendar("February 2023: the 22nd shortened, not red", QDate(2023, 2, 22), false),
                            calendar("year grid", QDate(2024, 3, 5), true),
                        }});
    elements.push_back({"zanth_calendar_date_picker",
                        {
                            {"open under its field",
                             [](KitContext& kit) -> QWidget* {
                                 auto* frame = new QWidget;
                                 // The calendar opens inside this frame, so the frame must have
                                 // room for it. The field ends at 8 + 40 = 48, which leaves 422 of
                                 // the 470 below it.
                                 frame->setFixedSize(420, 470);
                                 auto* layer = new zanth::OverlayLayer(frame);
                                 auto* controller = new zanth::OverlayController(frame);
                                 auto* field = new QLineEdit(QStringLiteral("17.01.2023"));
                                 zanth::ZanthCalendarDatePicker::Settings s;
                                 s.value = QDate(2023, 1, 17);
                                 // The picker and the timer below must use the same controller:
                                 // the timer calls show on it, and the picker's card opens in
                                 // answer. The layer is the one on the frame, which keeps the card
                                 // within the sample.
                                 s.overlayController = controller;
                                 s.overlay = layer;
                                 auto* picker = new zanth::ZanthCalendarDatePicker(kit, field, s, frame);
                                 picker->setGeometry(16, 8, 300, 40);
                                 // Opening waits for the event loop, so the factory has returned
                                 // and the picker has its geometry. The controller is the context
                                 // object, and as a child of the frame it takes the pending call
                                 // with it if the frame goes first.
                                 QTimer::singleShot(0, controller, [controller] { controller->show(); });
                                 return frame;
                             }},
                        }});
    elements.push_back(
        {"interval_date_picker",
         {
             interval("empty, calendar, label inside", std::nullopt, std::nullopt, false, true, false),
             interval("set, wheel, dash", at(2024, 3, 1), at(2024, 3, 31), true, false, false),
             interval("inverted: the error line", at(2024, 3, 10), at(2024, 3, 9), true, false, true),
         }});
    elements.push_back({"users_chips",
                        {
                            {"two employees, the first locked",
                             [](KitContext& kit) -> QWidget* {
                                 // The two users cover different data: the first has the three
                                 // parts of a name, the second has none, so its chip has just the
                                 // address to show.
                                 zanth::ZanthUser a;
                                 a.upn = QStringLiteral("ivan.petrov@go.lumo.test");
                                 a.surname = QStringLiteral("Петров");
                                 a.name = QStringLiteral("Иван");
                                 a.patronymic = QStringLiteral("Сергеевич");
                                 zanth::ZanthUser b;
                                 b.upn = QStringLiteral("o.smirnova@go.lumo.test");
                                 b.email = QStringLiteral("o.smirnova@go.lumo.test");
                                 // Outlives every element that follows it.
                                 static QProperty<QList<zanth::ZanthUser>> users;
                                 // The list is set again on each run. QBindable holds a pointer to
                                 // the property and not a copy, so chips built by earlier runs are
                                 // bound to this same list.
                                 users = QList<zanth::ZanthUser>{a, b};
                                 zanth::UsersChips::Settings s;
                                 // The locked list names the first user, who is also in the main
                                 // list, so just the second chip can be removed. The handler does
                                 // nothing, so a click leaves both chips in place.
                                 s.locked = {a};
                                 s.onRemove = [](const zanth::ZanthUser&) {};
                                 return new zanth::UsersChips(kit, QBindable<QList<zanth::ZanthUser>>(&users),
                                                              s);
                             },
                             400},
                        }});
    return elements;
});

} // namespace
