#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {

class DynamicConfigsState;
class KitContext;
class ZanthModals;

// Shows the remote configuration's availability notice as a dialog over its page, once while
// the configuration asks for it: a frame after it is raised, and only while the page is on
// screen. Closing the dialog lowers the notice until the configuration raises it again. The
// sign-in and PIN pages each own one; the configuration's on-screen flag keeps two of them
// from opening it twice.
class AvailabilityNoticeWatcher : public QObject {
    Q_OBJECT
public:
    static const QString kTitle;
    static const QString kButton;

    AvailabilityNoticeWatcher(KitContext& kit, DynamicConfigsState& configs,
                              std::function<ZanthModals*()> modals, QWidget* page);

private:
    void check();
    void showAfterFrame();

    KitContext& m_kit;
    QPointer<DynamicConfigsState> m_configs;
    std::function<ZanthModals*()> m_modals;
    QPointer<QWidget> m_page;
    bool m_scheduled = false;
};

} // namespace zanth
