#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

// The bars of a voice message: one 3-px bar every 6 px, 24 high, resampled from the amplitudes,
// solid up to the progress and faded after it. With a progress callback a tap or a horizontal drag
// reports a playback fraction; the owner passes the new progress back.
class Waveform : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPitch = 6;
    static constexpr double kBarWidth = 3;
    static constexpr double kHeight = 24;
    static constexpr double kMinBar = 2;
    static constexpr double kFaded = 0.6;

    using OnProgress = std::function<void(double fraction, bool isDragFinished)>;

    Waveform(QList<double> amplitudes, double progress, QColor colour, OnProgress onProgressChanged = {},
             std::optional<double> width = std::nullopt, QWidget* parent = nullptr);

    void setProgress(double progress);
    double progress() const { return m_progress; }
    // The width in use: the fixed one, else the laid-out one.
    double usedWidth() const;
    // The resampled bar values and their boxes.
    QList<double> barValues() const;
    QList<QRectF> bars() const;
    bool isSolid(int bar) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(double x, bool finished);

    QList<double> m_amplitudes;
    double m_progress = 0;
    QColor m_colour;
    OnProgress m_onProgress;
    std::optional<double> m_width;
    bool m_dragging = false;
    double m_pressX = 0;
    double m_lastX = 0;
};

} // namespace zanth
