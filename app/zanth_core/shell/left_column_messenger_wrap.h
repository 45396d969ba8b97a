#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {

class KitContext;
class TextView;
class ZanthIconButton;

// The desktop shell: one app bar over the window ("Брайтдеск", the profile button, the logout
// button), the messenger's column on the left and the routed page beside it.
class LeftColumnMessengerWrap : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 360;
    static constexpr int kAppBarHeight = 56;

    struct Hooks {
        std::function<void()> openProfile;
        std::function<void()> logout;
        // The messenger's main page; a placeholder until it exists.
        std::function<QWidget*()> messengerPage;
    };

    LeftColumnMessengerWrap(KitContext& kit, QWidget* child, Hooks hooks, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    QWidget* column() const { return m_column; }
    TextView* title() const { return m_title; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    QPointer<QWidget> m_child;
    QWidget* m_column = nullptr;
    TextView* m_title = nullptr;
    ZanthIconButton* m_profile = nullptr;
    QWidget* m_logout = nullptr;
};

} // namespace zanth
