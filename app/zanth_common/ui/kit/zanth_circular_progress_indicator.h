#pragma once

#include "kit_context.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace zanth {

// The standard spinner on a box filled with a background colour (a dark veil by default). Without
// a size the box fills what it is given. It turns while visible, also in the optimized mode.
class ZanthCircularProgressIndicator : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QColor background = QColor::fromRgba(kProgressStyle.circularBackground);
        std::optional<double> size;
        double strokeWidth = 4;
        std::optional<QColor> colour; // none: the theme's progress colour
    };

    ZanthCircularProgressIndicator(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    const Settings& settings() const { return m_settings; }
    QColor arcColour() const;
    bool isTurning() const { return m_turn.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    QVariantAnimation m_turn;
    double m_phase = 0;
};

} // namespace zanth
