#include "ext_wheel_date_picker.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/icu_date_format.h"
#include "zanth_wheel_column.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>

namespace zanth {

namespace {

using Mode = ExtWheelDatePickerMode;

int wheelFloorMod(int a, int n) {
    const int r = a % n;
    return r < 0 ? r + n : r;
}

// The nearest item of a looping wheel of n entries that shows the entry index.
int wheelNearestLoopItem(int current, int index, int n) {
    const int base = current - wheelFloorMod(current, n) + index;
    int best = base;
    for (const int candidate : {base - n, base + n})
        if (std::abs(candidate - current) < std::abs(best - current))
            best = candidate;
    return best;
}

// The Russian labels of the iOS-style picker.
namespace wheel_labels {

QString day(int day) {
    return QString::number(day);
}

QString month(int month) {
    return icu_format::formatSkeleton(QDateTime(QDate(2018, month, 1), QTime(0, 0)), QStringLiteral("MMMM"));
}

QString monthInYear(int month, int year) {
    return icu_format::formatPattern(QDateTime(QDate(std::max(1, year), month, 1), QTime(0, 0)),
                                     QStringLiteral("MMMM"));
}

QString year(int year) {
    return QString::number(year);
}

QString mediumDate(const QDate& date) {
    return icu_format::formatSkeleton(QDateTime(date, QTime(0, 0)), QStringLiteral("MMMEd"));
}

QString hour(int hour) {
    return QString::number(hour);
}

QString minute(int minute) {
    return QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
}

QString today() {
    return QStringLiteral("Сегодня");
}

QString dayPeriod(int period) {
    return period == 0 ? QStringLiteral("AM") : QStringLiteral("PM");
}

} // namespace wheel_labels

QFont wheelPickerFont(const KitContext& kit) {
    TextStyle style = kit.theme().text(TextRole::bodyLarge).withSize(21).withLetterSpacing(-0.83);
    style.weight = 400;
    return style.font();
}

QStringList wheelCandidates(PickerColumnType type) {
    QStringList out;
    switch (type) {
    case PickerColumnType::dayOfMonth:
        for (int d = 1; d <= 31; ++d)
            out << wheel_labels::day(d);
        break;
    case PickerColumnType::month:
        for (int m = 1; m <= 12; ++m)
            out << wheel_labels::month(m);
        break;
    case PickerColumnType::year:
        out << wheel_labels::year(2018);
        break;
    case PickerColumnType::date:
        for (int m = 1; m <= 12; ++m)
            out << wheel_labels::mediumDate(QDate(2018, m, 25));
        break;
    case PickerColumnType::hour:
        for (int h = 0; h < 24; ++h)
            out << wheel_labels::hour(h);
        break;
    case PickerColumnType::minute:
        for (int m = 0; m < 60; ++m)
            out << wheel_labels::minute(m);
        break;
    case PickerColumnType::dayPeriod:
        // The afternoon one wins a tie.
        out << wheel_labels::dayPeriod(1) << wheel_labels::dayPeriod(0);
        break;
    }
    return out;
}

double wheelMeasure(const QFont& font, PickerColumnType type) {
    QString longest;
    for (const QString& label : wheelCandidates(type))
        if (label.size() > longest.size())
            longest = label;
    return QFontMetricsF(font).horizontalAdvance(longest);
}

} // namespace

// What both kinds of picker state share: the columns they own and how they are measured.
class ExtWheelDatePicker::State {
public:
    explicit State(ExtWheelDatePicker& picker) : m_picker(picker) {}
    virtual ~State() = default;

    virtual QList<ZanthWheelColumn*> columns() const = 0;
    virtual QList<double> widths() const = 0;
    virtual std::optional<Mode> layoutMode() const = 0;
    virtual void remeasure() = 0;

protected:
    ZanthWheelColumn* makeColumn() {
        auto* column = new ZanthWheelColumn(&m_picker);
        column->show();
        return column;
    }
    double factor() const { return m_picker.layoutDirection() == Qt::RightToLeft ? -1 : 1; }
    // Runs after the current frame, unless the picker is gone by then.
    void afterFrame(std::function<void()> work) { QTimer::singleShot(0, &m_picker, std::move(work)); }
    void report(const QDateTime& value) const {
        if (m_picker.m_settings.onDateTimeChanged)
            m_picker.m_settings.onDateTimeChanged(value);
    }
    const Settings& settings() const { return m_picker.m_settings; }

    ExtWheelDatePicker& m_picker;
};

// Day, month and year wheels.
class ExtWheelDatePicker::DateState final : public State {
public:
    enum class Role { empty, day, month, year };

    explicit DateState(ExtWheelDatePicker& picker) : State(picker) {
        const QDate initial = settings().initialDateTime.date();
        m_day = initial.day();
        m_month = initial.month();
        m_year = initial.year();
        const Mode mode = settings().mode;
        m_roles = mode == Mode::year        ? std::array{Role::empty, Role::empty, Role::year}
                  : mode == Mode::month     ? std::array{Role::empty, Role::month, Role::empty}
                  : mode == Mode::monthYear ? std::array{Role::empty, Role::month, Role::year}
                                            : std::array{Role::day, Role::month, Role::year};
        for (int i = 0; i < 3; ++i) {
            m_columns[i] = makeColumn();
            m_columns[i]->setObjectName(QStringLiteral("wheel%1").arg(i));
        }
        build();
        remeasure();
    }

    QList<ZanthWheelColumn*> columns() const override { return {m_columns.begin(), m_columns.end()}; }
    QList<double> widths() const override { return {m_widths.begin(), m_widths.end()}; }
    std::optional<Mode> layoutMode() const override { return settings().mode; }

    void remeasure() override {
        const QFont font = wheelPickerFont(m_picker.m_kit);
        const Mode mode = settings().mode;
        const double collapsed = -24;
        m_widths[0] = mode == Mode::date ? wheelMeasure(font, PickerColumnType::dayOfMonth) : collapsed;
        m_widths[1] = mode == Mode::year ? collapsed : wheelMeasure(font, PickerColumnType::month);
        m_widths[2] = mode == Mode::month ? collapsed : wheelMeasure(font, PickerColumnType::year);
        for (int i = 0; i < 3; ++i) {
            ZanthWheelColumn::Look look;
            // One squeeze for the three drums: a tighter year drum would set its rows off the
            // day's and the month's rows beside it.
            look.squeeze = 1.25;
            look.offAxisFraction = (i - 1) * 0.3 * factor();
            m_columns[i]->setLook(look);
            ZanthWheelColumn::EntryBox box;
            box.innerWidth = m_widths[i] + 12;
            box.innerAlignment = i == 0 ? Qt::AlignLeft : Qt::AlignRight;
            box.outerAlignment = i == 2 ? Qt::AlignLeft : Qt::AlignRight;
            (factor() > 0 ? box.paddingRight : box.paddingLeft) = i == 0 ? 0 : 12;
            m_columns[i]->setEntryBox(box);
        }
    }

private:
    ZanthWheelColumn* wheel(Role role) const {
        for (int i = 0; i < 3; ++i)
            if (m_roles[i] == role)
                return m_columns[i];
        return nullptr;
    }

    static int daysIn(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

    bool dayExists() const { return m_day <= daysIn(m_year, m_month); }

    bool isValid() const {
        if (!dayExists())
            return false;
        const auto& minimum = settings().minimumDate;
        return !minimum || *minimum < QDateTime(QDate(m_year, m_month, m_day).addDays(1), QTime(0, 0));
    }

    void build() {
        const auto& s = settings();
        for (int i = 0; i < 3; ++i) {
            ZanthWheelColumn* column = m_columns[i];
            ZanthWheelColumn::Entries entries;
            switch (m_roles[i]) {
            case Role::empty:
                break;
            case Role::day:
                if (s.days) {
                    entries.firstItem = 0;
                    entries.lastItem = int(s.days->size()) - 1;
                    entries.label = [this](int p) { return wheel_labels::day(settings().days->value(p)); };
                } else {
                    entries.label = [](int item) { return wheel_labels::day(wheelFloorMod(item, 31) + 1); };
                }
                entries.invalid = [this](int item) {
                    const int day = settings().days ? item + 1 : wheelFloorMod(item, 31) + 1;
                    return day > daysIn(m_year, m_month);
                };
                column->setEntries(std::move(entries));
                column->jumpToItem(m_day - 1);
                column->onSelectedItemChanged = [this](int item) {
                    m_day = settings().days ? item + 1 : wheelFloorMod(item, 31) + 1;
                    changed();
                };
                break;
            case Role::month: {
                const bool named = s.mode == Mode::month || s.mode == Mode::monthYear;
                auto monthOf = [this](int item) {
                    return settings().months ? item + 1 : wheelFloorMod(item, 12) + 1;
                };
                if (s.months) {
                    entries.firstItem = 0;
                    entries.lastItem = int(s.months->size()) - 1;
                }
                entries.label = [this, named, monthOf](int item) {
                    const int month = settings().months ? settings().months->value(item) : monthOf(item);
                    return named ? wheel_labels::monthInYear(month, m_year) : wheel_labels::month(month);
                };
                entries.invalid = [this, monthOf](int item) {
                    const auto& minimum = settings().minimumDate;
                    return minimum && minimum->date().year() == m_year &&
                           monthOf(item) < minimum->date().month();
                };
                column->setEntries(std::move(entries));
                column->jumpToItem(m_month - 1);
                column->onSelectedItemChanged = [this, monthOf](int item) {
                    m_month = monthOf(item);
                    changed();
                };
                break;
            }
            case Role::year:
                entries.firstItem = s.minimumYear;
                entries.lastItem = std::max(s.minimumYear, s.maximumYear);
                entries.label = [](int year) { return wheel_labels::year(year); };
                entries.invalid = [this](int year) {
                    const auto& minimum = settings().minimumDate;
                    return minimum && minimum->date().year() > year;
                };
                column->setEntries(std::move(entries));
                column->jumpToItem(m_year);
                column->onSelectedItemChanged = [this](int year) {
                    m_year = year;
                    changed();
                };
                break;
            }
            column->onScrollEnd = [this] { scrollEnded(); };
        }
    }

    void changed() {
        for (ZanthWheelColumn* column : m_columns)
            column->refresh();
        if (isValid())
            report(QDateTime(QDate(m_year, m_month, m_day), QTime(0, 0)));
    }

    void scrollEnded() {
        for (ZanthWheelColumn* column : m_columns)
            column->refresh();
        for (ZanthWheelColumn* column : m_columns)
            if (column->isScrolling())
                return;
        QDate target;
        const auto& minimum = settings().minimumDate;
        const bool exists = dayExists();
        const QDate selected = exists ? QDate(m_year, m_month, m_day) : QDate();
        if (minimum && exists && !(*minimum < QDateTime(selected.addDays(1), QTime(0, 0))))
            target = minimum->date();
        else if (!exists)
            target = QDate(m_year, m_month, daysIn(m_year, m_month));
        else
            return;
        afterFrame([this, target] {
            if (ZanthWheelColumn* year = wheel(Role::year); year && target.year() != m_year)
                year->animateToItem(target.year());
            if (ZanthWheelColumn* month = wheel(Role::month); month && target.month() != m_month)
                month->animateToItem(
                    settings().months ? target.month() - 1
                                      : wheelNearestLoopItem(month->selectedItem(), target.month() - 1, 12));
            if (ZanthWheelColumn* day = wheel(Role::day); day && target.day() != m_day)
                day->animateToItem(settings().days
                                       ? target.day() - 1
                                       : wheelNearestLoopItem(day->selectedItem(), target.day() - 1, 31));
        });
    }

    std::array<Role, 3> m_roles{};
    std::array<ZanthWheelColumn*, 3> m_columns{};
    std::array<double, 3> m_widths{};
    int m_day = 1;
    int m_month = 1;
    int m_year = 1;
};

// Date, hour, minute and, on a 12-hour clock, day-period wheels.
class ExtWheelDatePicker::DateTimeState final : public State {
public:
    enum class Role { date, hour, minute, dayPeriod };

    explicit DateTimeState(ExtWheelDatePicker& picker) : State(picker) {
        const QDateTime& initial = settings().initialDateTime;
        m_initialDate = initial.date();
        m_initialHour = initial.time().hour();
        m_initialMinute = initial.time().minute();
        m_dayPeriod = m_initialHour / 12;
        m_hourRegion = m_dayPeriod;

        QList<Role> roles =
            factor() > 0 ? QList<Role>{Role::hour, Role::minute} : QList<Role>{Role::minute, Role::hour};
        // The Russian date-time order puts the day period after the time and the date before it.
        if (!settings().use24hFormat)
            roles.append(Role::dayPeriod);
        if (settings().mode == Mode::dateAndTime)
            roles.prepend(Role::date);
        m_roles = roles;
        for (int i = 0; i < roles.size(); ++i) {
            auto* column = makeColumn();
            column->setObjectName(QStringLiteral("wheel%1").arg(i));
            m_columns.append(column);
        }
        build();
        remeasure();
    }

    QList<ZanthWheelColumn*> columns() const override { return m_columns; }
    QList<double> widths() const override { return m_widths; }
    std::optional<Mode> layoutMode() const override { return std::nullopt; }

    void remeasure() override {
        const QFont font = wheelPickerFont(m_picker.m_kit);
        m_widths.clear();
        const int n = int(m_roles.size());
        for (int i = 0; i < n; ++i) {
            const Role role = m_roles[i];
            const PickerColumnType type = role == Role::date     ? PickerColumnType::date
                                          : role == Role::hour   ? PickerColumnType::hour
                                          : role == Role::minute ? PickerColumnType::minute
                                                                 : PickerColumnType::dayPeriod;
            m_widths.append(wheelMeasure(font, type));
            ZanthWheelColumn::Look look;
            const double tilt = i == 0 ? -0.45 : (i >= 2 || n == 2) ? 0.45 : 0;
            look.offAxisFraction = tilt * factor();
            m_columns[i]->setLook(look);
            const bool last = i == n - 1;
            ZanthWheelColumn::EntryBox box;
            double& start = factor() > 0 ? box.paddingLeft : box.paddingRight;
            double& end = factor() > 0 ? box.paddingRight : box.paddingLeft;
            (last ? start : end) = 12;
            box.outerAlignment = box.innerAlignment = last ? Qt::AlignLeft : Qt::AlignRight;
            if (i != 0 && !last)
                box.innerWidth = m_widths[i] + 12;
            m_columns[i]->setEntryBox(box);
        }
    }

private:
    ZanthWheelColumn* wheel(Role role) const {
        const qsizetype i = m_roles.indexOf(role);
        return i < 0 ? nullptr : m_columns[i];
    }

    int hourFor(int index, int period) const { return period == m_hourRegion ? index : (index + 12) % 24; }
    int selectedHourIndex() const {
        const ZanthWheelColumn* hour = wheel(Role::hour);
        return hour ? wheelFloorMod(hour->selectedItem(), 24) : m_initialHour;
    }
    int selectedHour() const { return hourFor(selectedHourIndex(), m_dayPeriod); }
    int selectedMinute() const {
        const ZanthWheelColumn* minute = wheel(Role::minute);
        return minute ? wheelFloorMod(minute->selectedItem(), 60) : m_initialMinute;
    }
    QDate selectedDate() const {
        const ZanthWheelColumn* date = wheel(Role::date);
        return m_initialDate.addDays(date ? date->selectedItem() : 0);
    }
    QDateTime selected() const { return QDateTime(selectedDate(), QTime(selectedHour(), selectedMinute())); }
    bool hourValid(int hour) const {
        const auto& minimum = settings().minimumDate;
        return !minimum || *minimum < QDateTime(selectedDate(), QTime(hour, 0)).addSecs(3600);
    }

    void build() {
        const auto& s = settings();
        for (int i = 0; i < m_roles.size(); ++i) {
            ZanthWheelColumn* column = m_columns[i];
            ZanthWheelColumn::Entries entries;
            switch (m_roles[i]) {
            case Role::date: {
                if (s.minimumDate) {
                    const QDateTime& minimum = *s.minimumDate;
                    // The first day whose following day does not start before the minimum.
                    const QDate first =
                        minimum.time() == QTime(0, 0) ? minimum.date().addDays(-1) : minimum.date();
                    entries.firstItem = int(m_initialDate.daysTo(first));
                }
                entries.label = [this](int item) {
                    const QDate day = m_initialDate.addDays(item);
                    return day == clock::now().date() ? wheel_labels::today() : wheel_labels::mediumDate(day);
                };
                column->setEntries(std::move(entries));
                column->jumpToItem(0);
                column->onSelectedItemChanged = [this](int) { reportCheck(); };
                break;
            }
            case Role::hour:
                entries.label = [this](int item) {
                    const int hour = hourFor(wheelFloorMod(item, 24), m_dayPeriod);
                    return wheel_labels::hour(settings().use24hFormat ? hour : ((hour + 11) % 12) + 1);
                };
                entries.invalid = [this](int item) {
                    return !hourValid(hourFor(wheelFloorMod(item, 24), m_dayPeriod));
                };
                column->setEntries(std::move(entries));
                column->jumpToItem(m_initialHour);
                column->onSelectedItemChanged = [this](int item) { hourChanged(wheelFloorMod(item, 24)); };
                break;
            case Role::minute:
                entries.label = [](int item) { return wheel_labels::minute(wheelFloorMod(item, 60)); };
                entries.invalid = [this](int item) {
                    const auto& minimum = settings().minimumDate;
                    return minimum && *minimum > QDateTime(selectedDate(),
                                                           QTime(selectedHour(), wheelFloorMod(item, 60)));
                };
                column->setEntries(std::move(entries));
                column->jumpToItem(m_initialMinute);
                column->onSelectedItemChanged = [this](int) { reportCheck(); };
                break;
            case Role::dayPeriod:
                entries.firstItem = 0;
                entries.lastItem = 1;
                entries.label = [](int p) { return wheel_labels::dayPeriod(p); };
                entries.invalid = [this](int p) { return !hourValid(hourFor(selectedHourIndex(), p)); };
                column->setEntries(std::move(entries));
                column->jumpToItem(m_dayPeriod);
                column->onSelectedItemChanged = [this](int p) {
                    m_dayPeriod = p;
                    reportCheck();
                };
                break;
            }
            column->onScrollEnd = [this] { scrollEnded(); };
        }
    }

    void hourChanged(int index) {
        const bool regionChanged = index / 12 != m_hourRegion;
        if (regionChanged) {
            m_hourRegion = index / 12;
            m_dayPeriod = 1 - m_dayPeriod;
        }
        ZanthWheelColumn* period = wheel(Role::dayPeriod);
        if (period && regionChanged)
            period->animateToItem(m_dayPeriod, 300, ZanthWheelColumn::easeOut());
        else
            reportCheck();
    }

    void reportCheck() {
        for (ZanthWheelColumn* column : m_columns)
            column->refresh();
        const auto& minimum = settings().minimumDate;
        const QDateTime value = selected();
        if (minimum && *minimum > value)
            return;
        report(value);
    }

    void scrollEnded() {
        for (ZanthWheelColumn* column : m_columns)
            column->refresh();
        for (ZanthWheelColumn* column : m_columns)
            if (column->isScrolling())
                return;
        const auto& minimum = settings().minimumDate;
        if (!minimum || !(*minimum > selected()))
            return;
        const QDateTime target = *minimum;
        afterFrame([this, target] {
            const int targetHour = target.time().hour();
            const int hour = selectedHour();
            ZanthWheelColumn* hourWheel = wheel(Role::hour);
            if (hourWheel && targetHour != hour) {
                const int current = hourWheel->selectedItem();
                ZanthWheelColumn* period = wheel(Role::dayPeriod);
                if (settings().use24hFormat || !period || targetHour / 12 == hour / 12) {
                    hourWheel->animateToItem(current + (targetHour - hour));
                } else {
                    period->animateToItem(1 - period->selectedItem());
                    hourWheel->animateToItem((current / 12) * 12 +
                                             wheelFloorMod(current + targetHour - hour, 12));
                }
            }
            ZanthWheelColumn* minuteWheel = wheel(Role::minute);
            if (minuteWheel && target.time().minute() != selectedMinute())
                minuteWheel->animateToItem(
                    wheelNearestLoopItem(minuteWheel->selectedItem(), target.time().minute(), 60));
        });
    }

    QList<Role> m_roles;
    QList<ZanthWheelColumn*> m_columns;
    QList<double> m_widths;
    QDate m_initialDate;
    int m_initialHour = 0;
    int m_initialMinute = 0;
    int m_dayPeriod = 0;
    int m_hourRegion = 0;
};

ExtWheelDatePicker::ExtWheelDatePicker(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    if (!m_settings.initialDateTime.isValid())
        m_settings.initialDateTime = clock::now();
    if (m_settings.mode == Mode::timeOnly || m_settings.mode == Mode::dateAndTime)
        m_state = std::make_unique<DateTimeState>(*this);
    else
        m_state = std::make_unique<DateState>(*this);
    applyLook();
    connect(&kit, &KitContext::themeChanged, this, [this] { applyLook(); });
}

ExtWheelDatePicker::~ExtWheelDatePicker() = default;

QList<ZanthWheelColumn*> ExtWheelDatePicker::columns() const {
    return m_state->columns();
}

double ExtWheelDatePicker::estimatedWidth(PickerColumnType type) const {
    return wheelMeasure(wheelPickerFont(m_kit), type);
}

QList<ExtWheelDatePicker::ColumnSlot> ExtWheelDatePicker::layoutColumns(double availableWidth,
                                                                        const QList<double>& widths,
                                                                        std::optional<Mode> mode,
                                                                        bool rightToLeft) {
    double remaining = availableWidth;
    for (const double w : widths)
        remaining -= w + 24;
    const int n = int(widths.size());
    const bool centred = mode && (*mode == Mode::month || *mode == Mode::year || *mode == Mode::monthYear);
    QList<ColumnSlot> placed(n);
    double x = 0;
    for (int step = 0; step < n; ++step) {
        const int i = rightToLeft ? n - 1 - step : step;
        double width = widths[i] + 24;
        if (i == 0 || (i == n - 1 && !centred))
            width += remaining / 2;
        bool hasHeight = true;
        if (mode == Mode::month)
            hasHeight = i == 1;
        else if (mode == Mode::year)
            hasHeight = i == n - 1;
        else if (mode == Mode::monthYear)
            hasHeight = i != 0;
        placed[i] = ColumnSlot{x, std::max(0.0, width), hasHeight};
        x += width;
    }
    return placed;
}

QSize ExtWheelDatePicker::sizeHint() const {
    return {320, 200};
}

void ExtWheelDatePicker::applyLook() {
    const ZanthTheme& theme = m_kit.theme();
    const QColor text = theme.isDark() ? QColor(Qt::white) : QColor(Qt::black);
    const QColor inactive = qcolor(theme.pick(kInactiveLight, kInactiveDark));
    const QFont font = wheelPickerFont(m_kit);
    for (ZanthWheelColumn* column : m_state->columns()) {
        column->setFont(font);
        column->setColours(text, inactive);
    }
    update();
}

void ExtWheelDatePicker::layoutChildren() {
    const QList<ZanthWheelColumn*> columns = m_state->columns();
    const QList<ColumnSlot> placed = layoutColumns(width(), m_state->widths(), m_state->layoutMode(),
                                                   layoutDirection() == Qt::RightToLeft);
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnSlot& slot = placed[i];
        columns[i]->setGeometry(qRound(slot.x), 0, qRound(slot.width), slot.hasHeight ? height() : 0);
    }
}

void ExtWheelDatePicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

bool ExtWheelDatePicker::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ApplicationFontChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        m_state->remeasure();
        applyLook();
        layoutChildren();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ExtWheelDatePicker::paintEvent(QPaintEvent*) {
    // The selection band behind the centre row, inset and rounded like the platform's.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band(9, height() / 2.0 - kItemExtent / 2, std::max(0, width() - 18), kItemExtent);
    QPainterPath path;
    path.addRoundedRect(band, 8, 8);
    painter.fillPath(path, qcolor(m_kit.theme().pick(kWheelStyle.selection)));
}

} // namespace zanth
