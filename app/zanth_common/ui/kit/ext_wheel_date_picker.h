#pragma once

#include "kit_context.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class ZanthWheelColumn;

enum class ExtWheelDatePickerMode { timeOnly, date, dateAndTime, year, month, monthYear };

// The kinds of column whose width is estimated from their longest label.
enum class PickerColumnType { dayOfMonth, month, year, date, hour, minute, dayPeriod };

// The wheel date picker: three painted drums in the locale's date order (day, month, year), or the
// date, the hour and the minute; a mode's unused columns collapse to nothing. Every valid choice
// is reported, also while a wheel still turns; an impossible day (31 February) or one before the
// minimum springs back once the wheels stop, and only the corrected value is reported. There is a
// minimum date but no maximum one; the year wheel ends at the maximum year.
class ExtWheelDatePicker : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QDateTime initialDateTime; // local
        int maximumYear = 0;
        ExtWheelDatePickerMode mode = ExtWheelDatePickerMode::date;
        std::function<void(const QDateTime& value)> onDateTimeChanged;
        std::optional<QList<int>> days;   // the first n days instead of 31
        std::optional<QList<int>> months; // the first n months instead of 12
        std::optional<QDateTime> minimumDate;
        int minimumYear = 1;
        bool use24hFormat = false;
    };

    static constexpr double kItemExtent = 32;
    static constexpr QRgb kInactiveLight = kWheelStyle.inactive.light;
    static constexpr QRgb kInactiveDark = kWheelStyle.inactive.dark;

    ExtWheelDatePicker(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~ExtWheelDatePicker() override;

    // The columns in visual order; an unused column has no entries and no width.
    QList<ZanthWheelColumn*> columns() const;
    // Estimated width of a kind of column in the picker's text style.
    double estimatedWidth(PickerColumnType type) const;

    // Lays out columns by their estimated widths: each gets its width + 24, the first (and the last
    // unless a single-wheel mode centres the content) half the slack; a width of -24 collapses.
    struct ColumnSlot {
        double x = 0;
        double width = 0;
        bool hasHeight = true;
    };
    static QList<ColumnSlot> layoutColumns(double availableWidth, const QList<double>& widths,
                                           std::optional<ExtWheelDatePickerMode> mode, bool rightToLeft);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    class State;
    class DateState;
    class DateTimeState;

    void applyLook();
    void layoutChildren();

    KitContext& m_kit;
    Settings m_settings;
    std::unique_ptr<State> m_state;
};

} // namespace zanth
