#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanth {

// What the stores may know of the root navigator: the names of its routes, top
// last, and a way to close the top one. The router keeps it up to date.
class GlobalDispatchingObserver : public QObject {
    Q_OBJECT
public:
    using Pop = std::function<void()>;

    explicit GlobalDispatchingObserver(QObject* parent = nullptr) : QObject(parent) {}

    std::optional<QString> lastRouteName() const {
        if (m_routes.isEmpty())
            return std::nullopt;
        return m_routes.constLast();
    }
    QStringList routes() const { return m_routes; }

    // Called by the router as its stack changes.
    void didPush(const QString& name) {
        m_routes.append(name);
        Q_EMIT routesChanged();
    }
    void didPop() {
        if (m_routes.isEmpty())
            return;
        m_routes.removeLast();
        Q_EMIT routesChanged();
    }
    void didReplace(const QString& name) {
        if (!m_routes.isEmpty())
            m_routes.removeLast();
        m_routes.append(name);
        Q_EMIT routesChanged();
    }

    // The root navigator's pop; without a navigator the stack is only updated.
    void setNavigatorPop(Pop pop) { m_pop = std::move(pop); }
    void pop() {
        if (m_pop)
            m_pop();
        else
            didPop();
    }

Q_SIGNALS:
    void routesChanged();

private:
    QStringList m_routes;
    Pop m_pop;
};

} // namespace zanth
