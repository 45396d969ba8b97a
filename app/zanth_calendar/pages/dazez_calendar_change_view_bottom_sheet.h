#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"
#include "zanth_common/models/calendar/calendar_view.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QList>
#include <QWidget>

namespace zanth {
class InkSurface;
}

namespace zanth::calendar {

// "Вид календаря": the four views to choose from, the current one checked. A choice closes the
// sheet and switches at once; the year view first goes back to today.
class DazezCalendarChangeViewBottomSheet : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString title;
        quint32 tile = 0;
        QString picture;
        CalendarView view = CalendarView::TIMETABLE;
    };
    static constexpr char32_t kCheckGlyph = 0xE87C;

    explicit DazezCalendarChangeViewBottomSheet(CalendarViewContext& context, QWidget* parent = nullptr);

    static const QList<Option>& options();
    // The option rows in their order, and whether each is checked.
    const QList<InkSurface*>& rows() const { return m_rows; }
    QList<bool> checks() const;

    // Its rows are one line each: the sheet takes the column's own height at any width.
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;

private:
    void choose(CalendarView view);

    CalendarViewContext& m_context;
    QList<InkSurface*> m_rows;
    QList<QWidget*> m_checks;
};

// The form of a meeting; of it only its fields' label is built here.
class DazezCalendarEventFormPage {
public:
    class Label;
};

// A field's label on the calendar's forms: small, grey, above its field.
class DazezCalendarEventFormPage::Label : public TextView {
    Q_OBJECT
public:
    Label(KitContext& kit, const QString& text, QWidget* parent = nullptr);
};

} // namespace zanth::calendar
