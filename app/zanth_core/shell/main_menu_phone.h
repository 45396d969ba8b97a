#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace zanth {

class KitContext;
class MainMenuState;
class MainMenuTabButton;
class WorkspaceState;
class ZanthRouter;

// The bottom tab bar of narrow layouts (below 640); on wider ones it takes no space. It grows
// with the main-menu store's animation and lets taps through while that is below one half.
class MainMenuPhone : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 60;
    static constexpr int kBottomPadding = 16;

    MainMenuPhone(KitContext& kit, ZanthRouter& router, WorkspaceState& workspace, MainMenuState* menu,
                  QWidget* parent = nullptr);

    QList<MainMenuTabButton*> buttons() const { return m_buttons; }
    bool isBuilt() const { return m_built; }
    // The height for the animation's value.
    int shownHeight() const;
    void setChatCount(int count);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    KitContext& m_kit;
    QPointer<MainMenuState> m_menu;
    QList<MainMenuTabButton*> m_buttons;
    bool m_built = true;
};

} // namespace zanth
