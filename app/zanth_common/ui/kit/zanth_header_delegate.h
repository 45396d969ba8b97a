#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

namespace zanth {

// The pinned header of a scroll container: the child at its alignment on a background, with a
// soft shadow when asked; the container moves its height between the two extents.
class ZanthHeaderDelegate : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QWidget* child = nullptr; // taken
        bool shadow = false;
        double minExtent = 0;
        double maxExtent = 0;
        std::optional<QColor> background; // none: the theme's background
        Qt::Alignment alignment = Qt::AlignCenter;
    };

    ZanthHeaderDelegate(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    double minExtent() const { return m_settings.minExtent; }
    double maxExtent() const { return m_settings.maxExtent; }
    QColor background() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
};

} // namespace zanth
