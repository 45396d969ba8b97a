#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/decoration.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace zanth {

// The bar that holds a page's or sheet's action buttons: 24 px at the sides, the top padding above
// and the bottom padding below, on the background with the app bar's shadow (or the given ones).
// Positioned, it keeps itself along the bottom edge of its parent, across its width.
class BottomActionWrapper : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QWidget* child = nullptr; // taken
        bool positioned = true;
        std::optional<QList<BoxShadow>> shadows; // none: the app bar's shadow
        bool roundedTop = false;
        int topPadding = 12;
        // The window's bottom safe inset; a desktop window has none.
        int bottomSafeInset = 0;
    };

    BottomActionWrapper(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The safe inset + 16, or 16 without one.
    static int calculateBottomPadding(int bottomSafeInset);
    bool isPositioned() const { return m_settings.positioned; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followParent();
    void place();

    KitContext& m_kit;
    Settings m_settings;
    QPointer<QWidget> m_followed;
};

} // namespace zanth
