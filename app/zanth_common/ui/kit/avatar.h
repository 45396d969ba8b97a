#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

namespace zanth {

class ZanthUser;

// The round stand-in for an employee without a photo: initials in white on a vertical gradient
// derived from the person's name; employees of the IT subsidiary get a band with its short name.
class Avatar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> initials;
        double size = 24;
        std::optional<double> fontSize;
        std::optional<QString> colourKey;
        std::optional<double> lineHeight;
        bool subsidiaryBadge = false;
    };

    Avatar(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    static Avatar* fromName(KitContext& kit, const QString& name, double size = 24,
                            QWidget* parent = nullptr);
    static Avatar* user(KitContext& kit, const ZanthUser& user, double size,
                        std::optional<double> fontSize = {}, QWidget* parent = nullptr);

    const Settings& settings() const { return m_settings; }
    // The initials' size: the given one, else 20 from 40 up, 14 above 24, else 10.
    double initialsFontSize() const;
    QColor gradientStart() const;
    QColor gradientEnd() const;
    // The band's rectangle in this widget (empty without the badge).
    QRectF bandRect() const;
    QRectF circleRect() const;

    QSize sizeHint() const override;
    static QString subsidiaryName();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
};

} // namespace zanth
