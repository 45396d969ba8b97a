#pragma once

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPointingDevice;
class QVariantAnimation;

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

// Swipes a message from right to left to reply to it. The content slides by at most 15% of the
// width, showing the reply mark at the right edge; let go past 40% of that slide, the reply runs and
// the content slides back. Only a finger or a stylus swipes: a mouse drag stays the content's own
// (a selection, the menu's long press).
class MessageReplySwiper : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxSlide = 0.15;
    static constexpr double kThreshold = 0.4;
    static constexpr int kMoveMs = 100;

    MessageReplySwiper(KitContext& kit, QString eventId, std::function<void()> onReply, QWidget* parent = nullptr);
    ~MessageReplySwiper() override;

    const QString& eventId() const { return m_eventId; }
    // The content slides inside; taken. Its children present now are followed for the swipe.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // How far the content is slid to the left now.
    double slide() const { return m_slide; }
    bool isDragging() const { return m_dragging; }

    // A finger, or a stylus either way round; not a mouse or a touch pad.
    static bool swipesWith(const QPointingDevice* device);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool pointerEvent(QEvent* event);
    void setSlide(double slide);
    void slideBack();
    double maxSlide() const { return width() * kMaxSlide; }

    KitContext& m_kit;
    QString m_eventId;
    std::function<void()> m_onReply;
    QPointer<QWidget> m_content;
    QVariantAnimation* m_back = nullptr;
    double m_slide = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_start;
};

} // namespace zanth::messenger
