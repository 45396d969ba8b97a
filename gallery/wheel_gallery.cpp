// The wheel date picker in its modes: date, a date with a minimum (grey entries), a year alone,
// month and year, and date with time; the drum also mid-turn.

#include "gallery.h"

#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/zanth_date_picker_modal.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimer>

namespace {

using zanth::ExtWheelDatePicker;
using zanth::KitContext;
using Mode = zanth::ExtWheelDatePickerMode;

// Without a time the result is midnight in local time: at(2026, 5, 10) is 10 May 2026, 00:00.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The change callback runs last, so it can override the initial value and the mode as well as add
// limits. It is tested first because calling an empty std::function throws.
ExtWheelDatePicker::Settings
settingsOf(const QDateTime& initial, Mode mode,
           const std::function<void(ExtWheelDatePicker::Settings&)>& change = {}) {
    ExtWheelDatePicker::Settings s;
    s.initialDateTime = initial;
    s.mode = mode;
    if (change)
        change(s);
    return s;
}

// Fills in the years 2025 to 2027 where the limits still hold 0 and 1, the values it takes as not
// set. Other limits stay, so a sample that really wants a minimum year of 1 cannot go through
// here.
QWidget* picker(KitContext& kit, ExtWheelDatePicker::Settings s) {
    if (s.maximumYear == 0)
        s.maximumYear = 2027;
    if (s.minimumYear == 1)
        s.minimumYear = 2025;
    return new ExtWheelDatePicker(kit, std::move(s));
}

// A window with a page and the date sheet over it.
class DateSheetSample : public QWidget {
public:
    // Builds the overlay host and the modals as children of this widget, opens the sheet, then
    // waits, so the constructor returns only after about 400 ms.
    DateSheetSample(KitContext& kit, std::optional<QDateTime> minimum, Mode mode) : m_kit(kit) {
        resize(420, 520);
        auto* host = new zanth::ZanthOverlayHost(kit, this);
        auto* modals = new zanth::ZanthModals(kit, *host, nullptr, this);
        // Shown for the picture only: nobody awaits the result.
        auto shown = zanth::showDatePickerModal(kit, *modals, at(2026, 5, 20, 14, 40), minimum, mode);
        // The nested loop keeps timers and events running, which lets the sheet open before the
        // sample is handed back. Other pending events are delivered during this wait too.
        QEventLoop loop;
        QTimer::singleShot(400, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Reports the current size, 420 x 520 after the constructor, so a caller that asks for the
    // hint gets the window's real size.
    QSize sizeHint() const override { return size(); }

protected:
    // Paints the page behind the sheet: ten numbered lines with baselines 22 apart, from 30 for
    // the first to 228 for the tenth.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), zanth::qcolor(m_kit.theme().colors().scaffoldBackground));
        p.setPen(zanth::qcolor(m_kit.theme().colors().bodyText));
        for (int line = 0; line < 10; ++line)
            p.drawText(QPointF(16, 30 + line * 22), QString::fromUtf8("Поле формы %1").arg(line + 1));
    }

private:
    // Held by reference and read on each paint, so the kit has to live as long as the widget;
    // dateSheet ensures this by making it a child.
    KitContext& m_kit;
};

// Gives the sample a KitContext of its own that takes only the brightness from the panel's. The
// lambda captures by value because it outlives this call and its parameters.
gallery::Sample dateSheet(const QString& state, std::optional<QDateTime> minimum, Mode mode) {
    return {state, [=](KitContext& panelKit) -> QWidget* {
                auto* kit = new KitContext(panelKit.theme().isDark() ? zanth::Brightness::dark
                                                                     : zanth::Brightness::light);
                auto* sample = new DateSheetSample(*kit, minimum, mode);
                // The sample needs the kit in its constructor, so the kit is made first and
                // parented only now; from here on it is deleted with the sample.
                kit->setParent(sample);
                return sample;
            }};
}

const gallery::Registration wheelGallery("wheel", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"wheel_date_picker",
         {
             {"date", [](KitContext& kit) { return picker(kit, settingsOf(at(2026, 5, 20), Mode::date)); },
              360, 200},
             {"date, minimum 10 May 2026: earlier days and months grey",
              [](KitContext& kit) {
                  // With 12 May chosen and a minimum of 10 May, days 1 to 9 and January to April
                  // fall before the limit and show grey.
                  return picker(kit, settingsOf(at(2026, 5, 12), Mode::date,
                                                [](auto& s) { s.minimumDate = at(2026, 5, 10); }));
              },
              360, 200},
             {"31 February mid-turn (greyed day)",
              [](KitContext& kit) -> QWidget* {
                  // Built directly because picker() would raise an unset minimum year to 2025,
                  // above the 2023 used here, and returns a plain QWidget without columns().
                  auto* w = new ExtWheelDatePicker(
                      kit, settingsOf(at(2023, 2, 28), Mode::date, [](auto& s) { s.maximumYear = 2027; }));
                  // Column 0 holds the days and items count from zero, so item 30 is day 31, which
                  // February 2023 with its 28 days does not have.
                  w->columns().at(0)->jumpToItem(30);
                  return w;
              },
              360, 200},
             {"year", [](KitContext& kit) { return picker(kit, settingsOf(at(2026, 5, 20), Mode::year)); },
              360, 200},
             {"month", [](KitContext& kit) { return picker(kit, settingsOf(at(2026, 5, 20), Mode::month)); },
              360, 200},
             {"month and year",
              [](KitContext& kit) { return picker(kit, settingsOf(at(2026, 5, 20), Mode::monthYear)); }, 360,
              200},
             {"date and time, 24 hours, minimum 14:30",
              [](KitContext& kit) {
                  // The start is ten minutes after the minimum on the same day, so the limit cuts
                  // into the minutes of hour 14 as well as the earlier hours.
                  return picker(kit, settingsOf(at(2026, 12, 16, 14, 40), Mode::dateAndTime, [](auto& s) {
                                    s.minimumDate = at(2026, 12, 16, 14, 30);
                                    s.use24hFormat = true;
                                }));
              },
              360, 200},
             {"date and time, 12 hours",
              [](KitContext& kit) {
                  // The 24-hour flag is left at its default, which the label gives as the 12-hour
                  // form.
                  return picker(kit, settingsOf(at(2026, 12, 16, 9, 5), Mode::dateAndTime));
              },
              400, 200},
         }});
    // Both sheets open at 20 May 2026, 14:40, set in the sample's constructor, so the 14:30
    // minimum lies ten minutes before the chosen time.
    elements.push_back(
        {"date_picker_sheet",
         {
             dateSheet("date", std::nullopt, Mode::date),
             dateSheet("date and time, minimum 20 May 14:30", at(2026, 5, 20, 14, 30), Mode::dateAndTime),
         }});
    return elements;
});

} // namespace
