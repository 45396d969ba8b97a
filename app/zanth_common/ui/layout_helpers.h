#pragma once

#include "zanth_common/models/content_position.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFont>
#include <QLoggingCategory>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

class QScrollArea;
class QScrollBar;
class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcBenchmark)

namespace zanth::layout {

// Width bands of the window, logical pixels; a width that is not a number is in none.
bool isMinPhone(double width);
bool isPhone(double width);
bool isTablet(double width);
bool isDesktop(double width);
// The width of the widget's window; NaN without a widget.
double windowWidth(const QWidget* widget);

// The part for the band of the width. nullopt is "no part"; T{} is the empty box.
template <typename T> struct ResponsiveParts {
    std::optional<T> desktop = std::nullopt;
    std::optional<T> minPhone = std::nullopt;
    std::optional<T> phone = std::nullopt;
    std::optional<T> tablet = std::nullopt;
};

template <typename T> std::optional<T> responsive(double width, const ResponsiveParts<T>& parts) {
    auto first = [](std::initializer_list<const std::optional<T>*> order) -> std::optional<T> {
        for (const std::optional<T>* part : order) {
            if (*part)
                return **part;
        }
        return std::nullopt;
    };
    if (isMinPhone(width))
        return first({&parts.minPhone, &parts.phone});
    std::optional<T> chosen;
    if (isPhone(width))
        chosen = first({&parts.phone, &parts.minPhone, &parts.tablet, &parts.desktop});
    else if (isTablet(width))
        chosen = first({&parts.tablet, &parts.phone, &parts.minPhone, &parts.desktop});
    else if (isDesktop(width))
        chosen = first({&parts.desktop, &parts.tablet, &parts.phone, &parts.minPhone});
    return chosen ? chosen : std::optional<T>(T{});
}

// Route names whose pages hide the bottom menu bar.
const QStringList& routesWithoutMainMenu();
// Whether the bottom menu bar shows on the page at path; locationOf gives a named
// route's location (with an empty room id where the route takes one).
bool isMainMenuViewedPhone(const QString& path,
                           const std::function<QString(const QString& routeName)>& locationOf);

// A vertical scroll area over the content that paints no background of its own: the page's shows
// through.
QScrollArea* transparentScrollArea(QWidget* content, QWidget* parent = nullptr);

double defaultBottomPadding(double width, bool mainMenuViewed, double bottomSafeInset = 0);

// The size the text takes in the font with at most maxLines lines and width 0..maxWidth.
QSizeF getTextWidgetSize(const QString& text, const QFont& font, int maxLines = 1,
                         double maxWidth = std::numeric_limits<double>::infinity());
// The widget's rectangle on the screen; null without a widget.
std::optional<QRect> globalPaintBounds(const QWidget* widget);

enum class AxisAlignment { start, center, end };
struct ContentPositionAlignment {
    AxisAlignment mainAxisAlignment = AxisAlignment::start;
    AxisAlignment crossAxisAlignment = AxisAlignment::start;
    bool operator==(const ContentPositionAlignment&) const = default;
};
ContentPositionAlignment alignment(ContentPosition position);

struct ScrollPaginationData {
    int currentPage = 0;
    int percent = 0;
    bool operator==(const ScrollPaginationData&) const = default;
};
ScrollPaginationData calculateScrollPaginationData(double offset, double maxOffset, int pageCount);
// Zeros without a scroll bar.
ScrollPaginationData calculateScrollPaginationData(const QScrollBar* bar, int pageCount);
double calculateScrollOffsetByPercent(double maxOffset, double percent);
double calculateScrollOffsetByPercent(const QScrollBar* bar, double percent);

void logBenchmark(const QString& name, qint64 startMs, qint64 endMs);

template <typename Task> struct TaskResult;
template <typename T> struct TaskResult<QCoro::Task<T>> { using type = T; };

// Awaits the action and logs "<<< name -> elapsed ms"; an error passes through unlogged.
template <typename Action> std::invoke_result_t<Action> runBenchmarked(QString name, Action action) {
    using T = typename TaskResult<std::invoke_result_t<Action>>::type;
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
    auto running = action();
    if constexpr (std::is_void_v<T>) {
        co_await std::move(running);
        logBenchmark(name, startMs, QDateTime::currentMSecsSinceEpoch());
    } else {
        T result = co_await std::move(running);
        logBenchmark(name, startMs, QDateTime::currentMSecsSinceEpoch());
        co_return result;
    }
}

} // namespace zanth::layout
