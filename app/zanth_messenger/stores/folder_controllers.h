#pragma once

#include "zanth_common/utils/completer.h"

#include <QCoroTask>
#include <QEasingCurve>
#include <QObject>
#include <QProperty>
#include <QVariantAnimation>

#include <chrono>
#include <memory>

namespace zanth::messenger {

// The scroll position of one strip or paged view, without a widget: the view that attaches follows
// position() and reports the user's own scrolling with jumpTo(). A move animates on Qt's animation
// clock; a new move or a jump ends the running one where it stands.
class FolderScrollController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMoveDuration{300};

    explicit FolderScrollController(QObject* parent = nullptr);
    ~FolderScrollController() override;

    // A view shows this controller.
    bool hasClients() const { return m_clients > 0; }
    void attach() { ++m_clients; }
    void detach() {
        if (m_clients > 0)
            --m_clients;
    }

    double position() const { return m_position; }
    QBindable<double> bindablePosition() { return &m_position; }
    bool isMoving() const { return m_animation.state() == QAbstractAnimation::Running; }
    const QVariantAnimation& animation() const { return m_animation; }

    void jumpTo(double position);
    // Ends when the move has arrived or was overtaken by another move or a jump.
    QCoro::Task<void> animateTo(double position, std::chrono::milliseconds duration = kMoveDuration,
                                QEasingCurve curve = QEasingCurve::OutCubic);

private:
    void endMove();

    QVariantAnimation m_animation;
    std::shared_ptr<Completer> m_moving;
    int m_clients = 0;
    QProperty<double> m_position{0.0};
};

// The folder pages' controller: its position counts pages, page 0 first, each the view's width.
class FolderPageController : public FolderScrollController {
    Q_OBJECT
public:
    using FolderScrollController::FolderScrollController;

    // The page shown most, as a paged view rounds it.
    int page() const { return int(position() + 0.5); }
    QCoro::Task<void> animateToPage(int page, std::chrono::milliseconds duration = kMoveDuration,
                                    QEasingCurve curve = QEasingCurve::OutCubic) {
        return animateTo(double(page), duration, curve);
    }
};

} // namespace zanth::messenger
