/*
 * Free functions that pages use to work out their layout: width bands, bottom menu visibility and
 * padding, text size, alignment, scroll progress, and a see-through scroll area. They keep no
 * changeable state, so the results depend on the arguments and the widgets passed in. A width,
 * usually from windowWidth, goes through the band tests, which also decide the bottom padding. The
 * menu test resolves a fixed list of route names through the caller's lookup. The scroll bar
 * overloads reduce a bar to plain numbers and hand them to the numeric versions.
 */
#include "layout_helpers.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

Q_LOGGING_CATEGORY(lcBenchmark, "lumo.benchmark")

namespace zanth::layout {

// The four bands are half-open and meet without gap or overlap: 479.5 is still here, 480 is a
// phone, 640 a tablet, 768 a desktop. Change a limit in both neighbours together.
bool isMinPhone(double width) {
    return width < 480;
}
bool isPhone(double width) {
    return width >= 480 && width < 640;
}
bool isTablet(double width) {
    return width >= 640 && width < 768;
}
bool isDesktop(double width) {
    return width >= 768;
}

double windowWidth(const QWidget* widget) {
    // NaN fails each comparison in the band tests, so a missing widget lands in no band rather
    // than in the narrowest, as 0 would.
    if (!widget)
        return std::numeric_limits<double>::quiet_NaN();
    return widget->window()->width();
}

const QStringList& routesWithoutMainMenu() {
    // Built on the first call and kept for the rest of the program, so callers may hold the
    // reference.
    static const QStringList names = {
        QStringLiteral("splash"),
        QStringLiteral("sms_check"),
        QStringLiteral("pdf_view"),
        QStringLiteral("camera"),
        QStringLiteral("room_page"),
        QStringLiteral("channel_create_page"),
        QStringLiteral("room_attachment_dialog"),
        QStringLiteral("available_folders"),
        QStringLiteral("contact_selection_page"),
        QStringLiteral("add_new_user_contact_selection_page"),
        QStringLiteral("add_moderators_contact_selection_page"),
        QStringLiteral("invite_contact_selection_page"),
        QStringLiteral("contact_selection_send_message"),
        QStringLiteral("contact_selection_create_group"),
        QStringLiteral("group_create_and_update_page"),
        QStringLiteral("assistants_page"),
        QStringLiteral("payslips"),
        QStringLiteral("set_new_pin"),
        QStringLiteral("check_old_pin"),
        QStringLiteral("company_history"),
        QStringLiteral("company_mission"),
        QStringLiteral("employee_step_detail"),
        QStringLiteral("employee_first_steps"),
        QStringLiteral("feedback_page"),
        QStringLiteral("self_services_workspace"),
        QStringLiteral("dazez_calendar"),
        QStringLiteral("dazez_calendar_legend_info_page"),
        QStringLiteral("tasks_page"),
        QStringLiteral("motivation_workspace"),
        QStringLiteral("your_ideas_page"),
        QStringLiteral("logs_page"),
        QStringLiteral("poster_events"),
        QStringLiteral("dms_calc_cost"),
        QStringLiteral("billboards_page"),
        QStringLiteral("score-motivation-main-page"),
    };
    return names;
}

bool isMainMenuViewedPhone(const QString& path,
                           const std::function<QString(const QString& routeName)>& locationOf) {
    static const QStringList workspaces = {QStringLiteral("/home"), QStringLiteral("/messenger"),
                                           QStringLiteral("/services"), QStringLiteral("/calendar"),
                                           QStringLiteral("/contacts")};
    // A plain prefix test, so pages nested under a workspace, such as "/messenger/x", count as
    // well.
    const bool isWorkspace = std::any_of(workspaces.begin(), workspaces.end(),
                                         [&](const QString& prefix) { return path.startsWith(prefix); });
    if (!isWorkspace)
        return false;
    for (const QString& name : routesWithoutMainMenu()) {
        const QString location = locationOf ? locationOf(name) : QString();
        // An unresolved name must be skipped: each path contains the empty string, so one empty
        // location would hide the menu everywhere. The location may match anywhere in the path,
        // not only at its start.
        if (!location.isEmpty() && path.contains(location))
            return false;
    }
    return true;
}

// With the menu shown and an inset of 34, a width of 400 gives 16 + 60 + 34 + 16 = 126. At 800 the
// menu flag is ignored and the result is 66; a NaN width takes that branch too.
double defaultBottomPadding(double width, bool mainMenuViewed, double bottomSafeInset) {
    if (isMinPhone(width) || isPhone(width))
        return 16 + (mainMenuViewed ? 60 : 0) + bottomSafeInset + 16;
    return 16 + bottomSafeInset + 16;
}

QSizeF getTextWidgetSize(const QString& text, const QFont& font, int maxLines, double maxWidth) {
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(std::isfinite(maxWidth) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                               : QTextOption::NoWrap);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    double width = 0;
    // A maxLines of zero or less still measures one line. Text beyond the last permitted line adds
    // nothing to the size.
    for (int lines = 0; lines < std::max(1, maxLines); ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // An unbounded line still needs a width to be laid out at all.
        line.setLineWidth(std::isfinite(maxWidth) ? std::max(0.0, maxWidth) : 1e9);
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    if (height == 0)
        height = QFontMetricsF(font).height();
    // The natural width can exceed the line's width, for instance when a single glyph is wider
    // than the limit, so the result is capped again.
    if (std::isfinite(maxWidth))
        width = std::min(width, std::max(0.0, maxWidth));
    return {width, height};
}

std::optional<QRect> globalPaintBounds(const QWidget* widget) {
    if (!widget)
        return std::nullopt;
    // Covers the whole widget, including any part that a parent clips.
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The main axis is vertical and the cross axis horizontal: topRight gives start, then end.
ContentPositionAlignment alignment(ContentPosition position) {
    using A = AxisAlignment;
    switch (position) {
    case ContentPosition::topLeft:
        return {A::start, A::start};
    case ContentPosition::topCenter:
        return {A::start, A::center};
    case ContentPosition::topRight:
        return {A::start, A::end};
    case ContentPosition::centerLeft:
        return {A::center, A::start};
    case ContentPosition::center:
        return {A::center, A::center};
    case ContentPosition::centerRight:
        return {A::center, A::end};
    case ContentPosition::bottonLeft:
    case ContentPosition::bottomLeft:
        return {A::end, A::start};
    case ContentPosition::bottomCenter:
        return {A::end, A::center};
    case ContentPosition::bottomRight:
        return {A::end, A::end};
    }
    // Reached only by a value outside the listed cases, which is treated as top left.
    return {A::start, A::start};
}

ScrollPaginationData calculateScrollPaginationData(double offset, double maxOffset, int pageCount) {
    // Written as a negation so that NaN is caught along with zero and negative ranges, before the
    // division.
    if (!(maxOffset > 0))
        return {0, 0};
    // The page follows from the truncated percent, not from the offset. Offset 259 of 1000 with 10
    // pages gives 25 percent, then 2.5, rounded to page 3. Near the top the page can be 0, and
    // overscroll is held to 0..100.
    const double raw = std::trunc(offset / maxOffset * 100);
    const int percent = int(std::clamp(raw, 0.0, 100.0));
    return {int(std::round(double(pageCount) * percent / 100.0)), percent};
}

ScrollPaginationData calculateScrollPaginationData(const QScrollBar* bar, int pageCount) {
    if (!bar)
        return {0, 0};
    // Both values are taken relative to the minimum, so a bar whose range does not start at 0
    // still begins at 0 percent.
    return calculateScrollPaginationData(bar->value() - bar->minimum(), bar->maximum() - bar->minimum(),
                                         pageCount);
}

// The percent is not clamped: 25 of 1000 gives 250, and 150 gives 1500.
double calculateScrollOffsetByPercent(double maxOffset, double percent) {
    return percent / 100 * maxOffset;
}

double calculateScrollOffsetByPercent(const QScrollBar* bar, double percent) {
    if (!bar)
        return 0;
    // The result is a distance from the bar's minimum; add the minimum to get a bar value.
    return calculateScrollOffsetByPercent(bar->maximum() - bar->minimum(), percent);
}

void logBenchmark(const QString& name, qint64 startMs, qint64 endMs) {
    // Without noquote, QDebug would put the string in quotation marks and escape it.
    qCDebug(lcBenchmark).noquote() << QStringLiteral("<<< ") + name + QStringLiteral(" -> ") +
                                          QString::number(endMs - startMs) + QStringLiteral(" ms");
}

QScrollArea* transparentScrollArea(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the viewport's size, which matters with the horizontal bar off: content
    // whose minimum width is larger is cut off with no bar to reach it.
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    // Must come after setWidget, which turns the content's background filling on and would undo an
    // earlier call. setWidget also makes the area the owner of the content, which must not be
    // null.
    content->setAutoFillBackground(false);
    return area;
}

} // namespace zanth::layout
