#pragma once

#include <QBindable>
#include <QImage>
#include <QWidget>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace zanth {
class KitContext;
}

namespace zanth::workspace {

// The home page's background: a radial gradient that drifts back and forth over 7 s while
// `animated` holds, the page colour otherwise. The drift is so slow and soft that a few frames a
// second show it smoothly; it moves only while the page shows in a window that is not minimised,
// so a page left open or a hidden window costs next to nothing.
class DynamicBackgroundContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 7000;
    static constexpr int kFrameMs = 333;

    DynamicBackgroundContainer(KitContext& kit, QBindable<bool> animated, QWidget* child, QWidget* parent = nullptr);

    bool isAnimating() const;
    // Where the drift stands, 0 to 1.
    double phase() const { return m_t; }
    // Puts the drift where it stands `ms` into a forward-and-back run and repaints.
    void moveTo(qint64 ms);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startOrStop();
    void drawAt(qint64 ms);

    KitContext& m_kit;
    QTimer m_frames;
    QElapsedTimer m_clock;
    qint64 m_clockOffset = 0;
    QPointer<QWidget> m_watchedWindow;
    static constexpr int kScale = 8;

    bool m_animated = false;
    double m_t = 0;
    QImage m_buffer;
};

} // namespace zanth::workspace
