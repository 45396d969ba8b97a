#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QGridLayout;

namespace zanth {

class InkSurface;

// An on-screen keypad for a code: 1 to 9 and 0 in the telephone layout, "Назад" at the lower left
// and backspace at the lower right. It keeps no digits: each key only reports. As wide as its
// window less 100; it never scrolls.
class NumPanel : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<void()> onExit;
        std::function<void()> onBackspace;
        std::function<void(int digit)> onDigit;
        QColor colour = Qt::black;
        // The window's covered bottom, added to the 24 below the keys.
        int bottomSafeArea = 0;
    };

    NumPanel(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The key with that label ("@idNumPanelTab-1", "@idNumPanelExitBtn", ...).
    InkSurface* key(const QString& label) const;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    InkSurface* makeKey(const QString& label, std::function<void()> onTap);
    void fitToWindow();
    int panelWidth() const;

    KitContext& m_kit;
    Settings m_settings;
    QList<InkSurface*> m_keys;
    QPointer<QWidget> m_watched;
};

} // namespace zanth
