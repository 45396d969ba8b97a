#include "pull_to_refresh.h"

#include "refresh_indicator.h"
#include "zanth_common/utils/async/spawn.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <exception>

Q_LOGGING_CATEGORY(lcRefresh, "lumo.kit.refresh")

namespace zanth {

namespace {
// The drag is damped, as a page pulled past its end resists.
constexpr double kResistance = 0.5;
constexpr int kIndicatorTop = 16;
} // namespace

PullToRefresh::PullToRefresh(QAbstractScrollArea* area, Action action, QColor colour)
    : QObject(area), m_area(area), m_action(std::move(action)) {
    m_indicator = new RefreshIndicator(colour, kStrokeWidth, area);
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    watchAround();
    QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (value > bar->minimum())
            m_wheel->armed = true;
    });
}

PullToRefresh::~PullToRefresh() = default;

void PullToRefresh::watchAround() {
    for (const QPointer<QWidget>& widget : std::as_const(m_around))
        if (widget)
            widget->removeEventFilter(this);
    m_around.clear();
    // The window itself is left out: with no focus anywhere the key is no page's.
    for (QWidget* up = m_area->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        up->installEventFilter(this);
        m_around << up;
    }
}

double PullToRefresh::threshold() const {
    // A quarter of the page, as on a phone, but reachable with a mouse on a tall window.
    return m_area ? std::min(100.0, m_area->viewport()->height() * 0.25) : 100.0;
}

bool PullToRefresh::atTop() const {
    return m_area && m_area->verticalScrollBar()->value() <= m_area->verticalScrollBar()->minimum();
}

bool PullToRefresh::refresh() {
    if (!m_enabled || m_running || !m_action || !m_area)
        return false;
    m_running = true;
    m_indicator->move((m_area->width() - m_indicator->width()) / 2, kIndicatorTop);
    m_indicator->show();
    m_indicator->raise();
    m_indicator->setSpinning(true);
    Q_EMIT refreshingChanged(true);
    QPointer<PullToRefresh> self(this);
    spawn(
        this,
        [self, action = m_action]() -> QCoro::Task<void> {
            try {
                auto running = action();
                co_await std::move(running);
            } catch (const std::exception& e) {
                qCWarning(lcRefresh) << "the refresh failed:" << e.what();
            }
            if (self)
                self->finished();
        },
        "PullToRefresh::refresh");
    return true;
}

void PullToRefresh::finished() {
    m_running = false;
    m_indicator->setSpinning(false);
    m_indicator->hide();
    Q_EMIT refreshingChanged(false);
}

void PullToRefresh::setPull(double pull) {
    if (pull == m_pull)
        return;
    m_pull = pull;
    if (!m_running) {
        m_indicator->setVisible(m_pull > 0);
        m_indicator->setProgress(m_pull / threshold());
        m_indicator->move((m_area->width() - m_indicator->width()) / 2,
                          kIndicatorTop + static_cast<int>(std::min(m_pull, threshold())) -
                              RefreshIndicator::kSide);
        m_indicator->raise();
    }
    Q_EMIT pullChanged(m_pull);
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (!m_area)
        return false;
    const bool onViewport = watched == m_area->viewport();
    if (watched != m_area && watched != m_area->viewport()) {
        // A widget around the area: only F5 given to it while it holds the focus itself.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5 &&
            watched == QApplication::focusWidget() && m_area->isVisible() && refresh())
            return true;
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        watchAround();
        break;
    case QEvent::KeyPress:
        if (watched == m_area && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
            refresh();
            return true;
        }
        break;
    case QEvent::Wheel:
        if (onViewport) {
            const quint64 at = static_cast<QWheelEvent*>(event)->timestamp();
            QScrollBar* bar = m_area->verticalScrollBar();
            if (!atTop() || static_cast<QWheelEvent*>(event)->angleDelta().y() <= 0) {
                // The list scrolls: a run of notches that brings it to its top goes on there.
                if (bar->maximum() > bar->minimum())
                    m_wheel->scrolledAt = at;
                break;
            }
            if (m_wheel->scrolledAt && at < *m_wheel->scrolledAt + kWheelRestMs) {
                // The tail of a flick that has just reached the top: the list rests there first.
                m_wheel->scrolledAt = at;
                m_wheel->lastAt = at;
                return true;
            }
            m_wheel->scrolledAt.reset();
            if (bar->maximum() <= bar->minimum() && at >= m_wheel->lastAt + kWheelRestMs)
                m_wheel->armed = true;
            m_wheel->lastAt = at;
            if (m_wheel->armed && refresh())
                m_wheel->armed = false;
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (onViewport && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressAt = static_cast<QMouseEvent*>(event)->position();
        }
        break;
    case QEvent::MouseMove:
        if (onViewport && m_pressed && atTop() && m_enabled && !m_running) {
            const double dy = static_cast<QMouseEvent*>(event)->position().y() - m_pressAt.y();
            setPull(std::max(0.0, dy * kResistance));
            return m_pull > 0;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (onViewport && m_pressed) {
            m_pressed = false;
            const bool past = m_pull >= threshold();
            setPull(0);
            if (past)
                refresh();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace zanth
