/*
 * Moves a scroll position at once or by animation, and lets a caller await the end of the
 * animation. At most one move is pending: jumpTo(), animateTo() and the destructor stop the
 * animation and complete its waiter before going on.
 */
#include "folder_controllers.h"

namespace zanth::messenger {

FolderScrollController::FolderScrollController(QObject* parent) : QObject(parent) {
    QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& value) { m_position = value.toDouble(); });
    QObject::connect(&m_animation, &QVariantAnimation::finished, this, [this] { endMove(); });
}

FolderScrollController::~FolderScrollController() {
    m_animation.stop();
    endMove();
}

// m_moving is emptied before complete(), so a waiter that starts another move from there does not
// have its new completer cleared. With no move pending this does nothing.
void FolderScrollController::endMove() {
    if (const auto moving = std::exchange(m_moving, nullptr))
        moving->complete();
}

void FolderScrollController::jumpTo(double position) {
    m_animation.stop();
    // Stopping an animation by hand does not emit finished(), so the waiter has to be released
    // here.
    endMove();
    m_position = position;
}

QCoro::Task<void> FolderScrollController::animateTo(double position, std::chrono::milliseconds duration,
                                                    QEasingCurve curve) {
    m_animation.stop();
    endMove();
    // qFuzzyCompare() is unsuitable when one value is 0, hence the 1.0 added to both sides: 0 and
    // 0 are compared as 1 and 1.
    if (duration.count() <= 0 || qFuzzyCompare(position + 1.0, m_position.value() + 1.0)) {
        m_position = position;
        co_return;
    }
    // The local pointer keeps the completer alive for the wait after endMove() has dropped the
    // member's share.
    auto moving = std::make_shared<Completer>();
    m_moving = moving;
    m_animation.setStartValue(m_position.value());
    m_animation.setEndValue(position);
    m_animation.setDuration(int(duration.count()));
    m_animation.setEasingCurve(curve);
    m_animation.start();
    // The completer outlives this controller's destruction: the waiter resumes either way.
    auto waiting = moving->wait();
    co_await waiting;
}

} // namespace zanth::messenger
