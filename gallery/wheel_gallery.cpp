// The wheel date picker in its modes: date, a date with a minimum (grey entries), a year alone,
// month and year, and date with time; the drum also mid-turn.

#include "gallery.h"

#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"

namespace {

using zanth::ExtWheelDatePicker;
using zanth::KitContext;
using Mode = zanth::ExtWheelDatePickerMode;

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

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

QWidget* picker(KitContext& kit, ExtWheelDatePicker::Settings s) {
    if (s.maximumYear == 0)
        s.maximumYear = 2027;
    if (s.minimumYear == 1)
        s.minimumYear = 2025;
    return new ExtWheelDatePicker(kit, std::move(s));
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
                  return picker(kit, settingsOf(at(2026, 5, 12), Mode::date,
                                                [](auto& s) { s.minimumDate = at(2026, 5, 10); }));
              },
              360, 200},
             {"31 February mid-turn (greyed day)",
              [](KitContext& kit) -> QWidget* {
                  auto* w = new ExtWheelDatePicker(
                      kit, settingsOf(at(2023, 2, 28), Mode::date, [](auto& s) { s.maximumYear = 2027; }));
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
                  return picker(kit, settingsOf(at(2026, 12, 16, 14, 40), Mode::dateAndTime, [](auto& s) {
                                    s.minimumDate = at(2026, 12, 16, 14, 30);
                                    s.use24hFormat = true;
                                }));
              },
              360, 200},
             {"date and time, 12 hours",
              [](KitContext& kit) {
                  return picker(kit, settingsOf(at(2026, 12, 16, 9, 5), Mode::dateAndTime));
              },
              400, 200},
         }});
    return elements;
});

} // namespace
