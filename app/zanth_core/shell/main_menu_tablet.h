#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace zanth {

class KitContext;
class MainMenuTabButton;
class WorkspaceState;
class ZanthRouter;

// The 80-wide rail of the wide layouts.
class MainMenuTablet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 80;

    MainMenuTablet(KitContext& kit, ZanthRouter& router, WorkspaceState& workspace,
                   QWidget* parent = nullptr);

    QList<MainMenuTabButton*> buttons() const { return m_buttons; }
    void setChatCount(int count);
    QSize sizeHint() const override { return {kWidth, 400}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    QList<MainMenuTabButton*> m_buttons;
};

// A page beside the rail while the location is a workspace location.
class AppWrapTablet : public QWidget {
    Q_OBJECT
public:
    AppWrapTablet(KitContext& kit, ZanthRouter& router, WorkspaceState& workspace, class MainMenuState& menu,
                  QWidget* child, QWidget* parent = nullptr);

    MainMenuTablet* rail() const { return m_rail; }
    QWidget* child() const { return m_child; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    KitContext& m_kit;
    MainMenuState& m_menu;
    MainMenuTablet* m_rail = nullptr;
    QPointer<QWidget> m_child;
};

} // namespace zanth
