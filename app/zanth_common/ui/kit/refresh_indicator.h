#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace zanth {

// The round spinner of pull-to-refresh: an arc that grows with the pull and turns while the
// refresh runs; its timer runs only then.
class RefreshIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 40;

    RefreshIndicator(QColor colour, double strokeWidth, QWidget* parent = nullptr);

    // 0..1 of the pull that refreshes.
    void setProgress(double progress);
    void setSpinning(bool on);
    bool isSpinning() const;
    double strokeWidth() const { return m_stroke; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    double m_stroke;
    double m_progress = 0;
    double m_turn = 0;
    QVariantAnimation* m_spin = nullptr;
};

} // namespace zanth
