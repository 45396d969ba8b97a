#include "route_debug.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/primitives/focus_order.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSet>
#include <QSocketNotifier>
#include <QVariant>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

namespace zanth {

Q_LOGGING_CATEGORY(lcRouteDebug, "lumo.debug.routes")

namespace {

// What a user would take for a screen that is not there: a placeholder or the error page (both
// named "placeholder:<route>"), or a route's own name or path written on the page.
QStringList strayTexts(const RouteTable& routes) {
    QSet<QString> names;
    for (int i = 0; i < routes.size(); ++i) {
        const RouteDef& route = routes.at(i);
        if (!route.name.isEmpty())
            names.insert(route.name);
    }
    QStringList found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        const QList<QWidget*> widgets = top->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            if (!widget->isVisible())
                continue;
            if (widget->objectName().startsWith(QLatin1String("placeholder:")))
                found << widget->objectName();
            const QVariant text = widget->property("text");
            if (text.typeId() == QMetaType::QString && names.contains(text.toString().trimmed()))
                found << QStringLiteral("text \"%1\"").arg(text.toString().trimmed());
        }
    }
    found.removeDuplicates();
    return found;
}

// Where Tab on the shown windows goes against what a reader sees.
QStringList tabOrderFaultsShown() {
    QStringList found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            found << tabOrderFaults(top);
    }
    return found;
}

void run(ZanthRouter& router, const QString& line) {
    if (line == QLatin1String("routes")) {
        const RouteTable& routes = router.routes();
        for (int i = 0; i < routes.size(); ++i) {
            const RouteDef& route = routes.at(i);
            if (!route.name.isEmpty() && route.builder && route.page != PageType::none)
                qCInfo(lcRouteDebug).noquote() << "route" << route.name << route.fullPath;
        }
        qCInfo(lcRouteDebug) << "routes end";
    } else if (line.startsWith(QLatin1String("go "))) {
        router.go(line.mid(3).trimmed());
    } else if (line == QLatin1String("check")) {
        const QStringList stray = strayTexts(router.routes()) + tabOrderFaultsShown();
        if (stray.isEmpty())
            qCInfo(lcRouteDebug).noquote() << "page" << router.location() << "ok";
        else
            qCInfo(lcRouteDebug).noquote()
                << "page" << router.location() << "shows" << stray.join(QLatin1String(", "));
    } else if (!line.isEmpty()) {
        qCWarning(lcRouteDebug).noquote() << "unknown command" << line;
    }
}

} // namespace

void installRouteDebug(ZanthRouter& router, QObject* owner) {
    const QByteArray path = qgetenv("LUMO_DEBUG_ROUTES");
    if (path.isEmpty())
        return;
    // Read and write, so that a writer closing its end is no end of file for us.
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcRouteDebug).noquote() << "cannot open" << QString::fromLocal8Bit(path);
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, owner);
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [&router, fd, pending] {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            pending->append(buffer, static_cast<qsizetype>(got));
        }
        for (qsizetype end = pending->indexOf('\n'); end >= 0; end = pending->indexOf('\n')) {
            const QString line = QString::fromUtf8(pending->left(end)).trimmed();
            pending->remove(0, end + 1);
            run(router, line);
        }
    });
    QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
    qCInfo(lcRouteDebug).noquote() << "listening on" << QString::fromLocal8Bit(path);
}

} // namespace zanth
