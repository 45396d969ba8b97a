/*
 * Shows the program's icon in the system tray and reports presses and menu choices to listeners.
 * The QSystemTrayIcon is created by trayIcon() when first needed and dropped by destroy(), while
 * the tooltip text, the menu and its items are kept apart from it and outlive it. Qt's signals end
 * in notify(), which tells the listeners one by one and copes with a list that changes meanwhile.
 */
#include "tray_plugin.h"

#include "tray_service.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The shipped icons are resources; any other path is a file beside the program.
QIcon loadIcon(const QString& assetPath) {
    // "assets/tray/32.ico" is tried as ":/assets/tray/32.ico"; if no such resource exists, the
    // path is used as given.
    const QString resource = QStringLiteral(":/") + assetPath;
    return QIcon(QFile::exists(resource) ? resource : assetPath);
}

class TrayPlugin final : public QObject, public engine::Plugin, public plugins::TrayService {
public:
    TrayPlugin() = default;
    ~TrayPlugin() override {
        // The icon goes first, so no press can arrive while the listeners are told. Moving the
        // list out lets a listener call removeListener() from onTrayGone() without disturbing the
        // loop.
        destroy();
        const std::vector<plugins::TrayListener*> listeners = std::move(m_listeners);
        for (plugins::TrayListener* listener : listeners)
            listener->onTrayGone();
    }

    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    void setIcon(const QString& assetPath) override {
        m_iconPath = assetPath;
        QSystemTrayIcon* tray = trayIcon();
        // Set before show(), since Qt warns when an icon without a picture is made visible.
        tray->setIcon(loadIcon(assetPath));
        // Without a tray Qt only warns on show(); keep the icon ready for one that appears.
        if (isAvailable())
            tray->show();
    }
    QString icon() const override { return m_iconPath; }

    void setToolTip(const QString& toolTip) override {
        // Kept here as well, so that an icon created after destroy() gets the same text again.
        m_toolTip = toolTip;
        trayIcon()->setToolTip(toolTip);
    }
    QString toolTip() const override { return m_toolTip; }

    void setContextMenu(const std::vector<plugins::TrayMenuItem>& items) override {
        m_items = items;
        if (!m_menu)
            m_menu = std::make_unique<QMenu>();
        // Also deletes the old actions, which the menu owns, and their connections with them;
        // otherwise a second call would add to the first menu.
        m_menu->clear();
        for (const plugins::TrayMenuItem& item : items) {
            // Any other type, "normal" included, becomes an item that can be chosen.
            if (item.type == QLatin1String("separator")) {
                m_menu->addSeparator();
                continue;
            }
            QAction* action = m_menu->addAction(item.label);
            action->setObjectName(item.key);
            // A copy for the lambda, because item refers into the caller's list, which may be gone
            // when the item is chosen.
            const QString key = item.key;
            // Queued: a listener may end the program, and with it this menu.
            connect(
                action, &QAction::triggered, this,
                [this, key] { notify([&key](plugins::TrayListener* l) { l->onTrayMenuItemClick(key); }); },
                Qt::QueuedConnection);
        }
    }
    std::vector<plugins::TrayMenuItem> contextMenu() const override { return m_items; }

    void popUpContextMenu() override {
        // Does nothing before the first setContextMenu() or after one with an empty list. popup()
        // returns at once; the choice arrives later through the triggered signal.
        if (m_menu && !m_menu->isEmpty())
            m_menu->popup(QCursor::pos());
    }

    void showMessage(const QString& title, const QString& body) override {
        QSystemTrayIcon* tray = trayIcon();
        // Qt shows a message only for a visible icon, so a hidden one is shown first where there
        // is a tray.
        if (!tray->isVisible() && isAvailable())
            tray->show();
        tray->showMessage(title, body, QSystemTrayIcon::Information);
    }

    void destroy() override {
        if (m_tray)
            m_tray->hide();
        m_tray.reset();
    }
    // False after destroy(), as there is no icon object then.
    bool isShown() const override { return m_tray && m_tray->isVisible(); }

    void addListener(plugins::TrayListener* listener) override {
        // Null and repeated listeners are ignored. The pointers are not owned, so a listener must
        // be removed before it dies.
        if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    void removeListener(plugins::TrayListener* listener) override { std::erase(m_listeners, listener); }

private:
    // Returns a non-null icon that stays valid until destroy(). A new one starts hidden; the
    // callers decide when to show it.
    QSystemTrayIcon* trayIcon() {
        if (!m_tray) {
            m_tray = std::make_unique<QSystemTrayIcon>();
            m_tray->setToolTip(m_toolTip);
            // The menu is not handed to Qt: a secondary press reaches the listeners, which decide.
            connect(m_tray.get(), &QSystemTrayIcon::activated, this,
                    [this](QSystemTrayIcon::ActivationReason reason) {
                        // Other reasons, such as a double or middle click, are not reported.
                        if (reason == QSystemTrayIcon::Trigger)
                            notify([](plugins::TrayListener* l) { l->onTrayIconMouseDown(); });
                        else if (reason == QSystemTrayIcon::Context)
                            notify([](plugins::TrayListener* l) { l->onTrayIconRightMouseDown(); });
                    });
        }
        return m_tray.get();
    }

    // A listener may remove itself (or another) while it is told, or end the program.
    template <typename F> void notify(F&& tell) {
        const QPointer<QObject> self(this);
        // The copy keeps the loop valid when the list changes, and the check below skips those
        // removed meanwhile: if A removes B, B is passed over and C is still told.
        const std::vector<plugins::TrayListener*> listeners = m_listeners;
        for (plugins::TrayListener* listener : listeners) {
            // Null once a listener has destroyed the plugin; m_listeners is gone then too.
            if (!self)
                return;
            if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
                tell(listener);
        }
    }

    std::unique_ptr<QSystemTrayIcon> m_tray;
    // Null until the first setContextMenu(); destroy() leaves it in place.
    std::unique_ptr<QMenu> m_menu;
    std::vector<plugins::TrayMenuItem> m_items;
    std::vector<plugins::TrayListener*> m_listeners;
    QString m_iconPath;
    QString m_toolTip;
};

} // namespace

void TrayPluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    auto plugin = std::make_unique<TrayPlugin>();
    // Published before the move below, after which plugin no longer gives the pointer.
    registrar->publishService<plugins::TrayService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}
