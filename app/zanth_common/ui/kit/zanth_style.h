#pragma once

#include "kit_context.h"
#include "zanth_common/models/user_preferences.h"

#include <QProxyStyle>

class QWidget;

namespace zanth {

// Fusion with the kit's own scroll bars: thin, no arrow buttons, a rounded handle in the
// palette's Mid (Dark while hovered or dragged) on a transparent track, in either theme.
class ZanthStyle : public QProxyStyle {
    Q_OBJECT
public:
    ZanthStyle();

    static constexpr int kScrollBarExtent = 8;
    static constexpr int kScrollBarMinHandle = 24;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Makes ZanthStyle the application's style once; later calls do nothing.
void installKitStyle();

// The theme the user's choice stands for; "system" follows the desktop's palette as it was
// before the kit's style replaced it.
Brightness brightnessFor(ThemeMode mode);

// The root of a window (or a gallery panel) takes the theme's palette and page colour, now and
// after every theme change of kit; children inherit both.
void followThemePalette(QWidget* root, KitContext& kit);

// The application's palette is kit's theme's, now and after every theme change, while context
// lives: what is not under a followed root (a page being built, a scroll area's content before it
// is handed over, a placeholder, a popup of its own) starts from it, and Qt's light grey shows
// nowhere. Only the program's window calls it: a gallery's panels of both themes share one
// application, and a test that left it dark would change the tests after it.
void followThemeInApplication(QObject* context, KitContext& kit);

} // namespace zanth
