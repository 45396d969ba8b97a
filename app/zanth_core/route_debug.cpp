#include "route_debug.h"

#include "zanth_common/pages/error_page/error_page.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/router/zanth_navigator.h"
#include "zanth_common/services/network/http_transport.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/text_contrast.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QLoggingCategory>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace zanth {

Q_LOGGING_CATEGORY(lcRouteDebug, "lumo.debug.routes")

namespace {

// What a user would take for a screen that is not there: a placeholder ("placeholder:<route>"),
// the error page ("error_page"), a route's own name or path written on the page, or the word
// "Example" of a deployment's placeholder value that was never given a real one.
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
            if (qobject_cast<ErrorPage*>(widget))
                found << QStringLiteral("error_page");
            QString shown;
            if (const auto* view = qobject_cast<const TextView*>(widget))
                shown = view->text().trimmed();
            else if (const QVariant text = widget->property("text"); text.typeId() == QMetaType::QString)
                shown = text.toString().trimmed();
            if (shown.isEmpty())
                continue;
            if (names.contains(shown))
                found << QStringLiteral("text \"%1\"").arg(shown);
            static const QRegularExpression placeholderWord(QStringLiteral("\\bExample\\b"));
            if (shown.contains(placeholderWord))
                found << QStringLiteral("placeholder text \"%1\"").arg(shown.left(80).replace(QLatin1Char(','), QLatin1Char(' ')));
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

// The part of a widget its ancestors leave on the screen, in its own coordinates; empty when a
// scroll area holds it wholly outside its viewport.
QRect shownPart(const QWidget* widget) {
    QRect part = widget->rect();
    QPoint offset;
    for (const QWidget* w = widget; w && !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        part &= QRect(-offset, w->parentWidget()->size());
    }
    return part;
}

// What a widget tells besides its name and text, as one field (empty when nothing): a message
// row whether the server has its message yet, a painted icon (a status tag's) its code point.
QString marks(const QWidget* widget) {
    QStringList found;
    if (const QVariant sent = widget->property("sent"); sent.isValid())
        found << QStringLiteral("sent=%1").arg(sent.toBool() ? 1 : 0);
    if (const QVariant glyph = widget->property("glyph"); glyph.isValid())
        found << QStringLiteral("glyph=") + glyph.toString();
    // A wheel picker's drum: the item it shows and whether it still turns, so that a driver picks
    // once it has come to rest, however long its turn takes on a busy machine.
    if (const auto* wheel = qobject_cast<const ZanthWheelColumn*>(widget))
        found << QStringLiteral("item=%1").arg(wheel->selectedItem())
              << QStringLiteral("turning=%1").arg(wheel->isScrolling() ? 1 : 0);
    return found.join(QLatin1Char(' '));
}

// A text view's lines as it draws them, "|" between lines and "_" for spaces; empty for others.
QString shownLines(const QWidget* widget) {
    const auto* view = qobject_cast<const TextView*>(widget);
    if (!view)
        return {};
    QString lines = view->shownText();
    lines.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('\n'), QLatin1Char('|'));
    return QStringLiteral("lines=") + lines;
}

// A field whose text is a secret (a password, a PIN), also while its owner shows it in clear.
bool holdsSecret(const QLineEdit* line) {
    return line && (line->echoMode() != QLineEdit::Normal || qobject_cast<const SecretLineEdit*>(line));
}

// The shown widgets that carry a semantic id ("@..."), or the given object name, with where they
// sit on the screen, the widget that holds them and their text: a driver finds a row's parts and
// clicks them by this.
void dumpWidgets(const QString& named) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        const QList<QWidget*> widgets = top->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            if (!widget->isVisible())
                continue;
            if (named.isEmpty() ? !widget->objectName().startsWith(QLatin1Char('@')) : widget->objectName() != named)
                continue;
            QString text;
            // A secret field is listed, its text never is.
            if (holdsSecret(qobject_cast<QLineEdit*>(widget)))
                text.clear();
            else if (auto* view = qobject_cast<TextView*>(widget))
                text = view->text();
            else if (auto* badge = qobject_cast<ZanthBadgeCount*>(widget))
                text = badge->text();
            else if (const QVariant value = widget->property("text"); value.typeId() == QMetaType::QString)
                text = value.toString();
            else if (auto* line = widget->findChild<QLineEdit*>())
                // A form field: what is typed in it, not its label; nothing of a secret.
                text = holdsSecret(line) ? QString() : line->text();
            else {
                // A composite (an icon and a line): what its shown texts read.
                QStringList parts;
                for (TextView* view : widget->findChildren<TextView*>())
                    if (view->isVisible() && !view->text().isEmpty())
                        parts << view->text();
                text = parts.join(QLatin1Char(' '));
            }
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // A control cut by its scroll area's edge is clicked where it shows: its whole centre may
            // lie under the edge or on the next widget. One wholly outside keeps its own centre, so that
            // a driver knows which way to scroll.
            const QRect shown = shownPart(widget);
            const QPoint centre = widget->mapToGlobal(shown.isEmpty() ? widget->rect().center() : shown.center());
            const QPoint origin = widget->mapToGlobal(QPoint());
            qCInfo(lcRouteDebug).noquote()
                << "widget" << widget->objectName() << QStringLiteral("id=%1").arg(quintptr(widget), 0, 16)
                << QStringLiteral("in=%1").arg(quintptr(widget->parentWidget()), 0, 16)
                << QStringLiteral("at=%1,%2").arg(centre.x()).arg(centre.y())
                // One line a widget: a name's line break is written as its spaces are.
                << "name=" + widget->accessibleName()
                                 .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                 .replace(QLatin1Char(' '), QLatin1Char('_'))
                << marks(widget)
                // Where it lies whole, and a text view's lines as laid out, so that a driver can tell
                // a word broken across lines or two widgets drawn over each other.
                << QStringLiteral("box=%1,%2,%3,%4").arg(origin.x()).arg(origin.y()).arg(widget->width()).arg(widget->height())
                << shownLines(widget)
                << "text=" + text;
        }
    }
    qCInfo(lcRouteDebug) << "widgets end";
}

// The widget that holds the keyboard and, when it takes typing, what it holds: a driver typing
// through the X server reads back what arrived, as a letter can be lost on its way.
void dumpFocused() {
    QWidget* focused = QApplication::focusWidget();
    QString text;
    bool editor = true;
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        // A secret typed stays out of the log, also while its owner has it shown.
        if (holdsSecret(line))
            editor = false;
        else
            text = line->text();
    } else if (auto* rich = qobject_cast<QTextEdit*>(focused))
        text = rich->toPlainText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused))
        text = plain->toPlainText();
    else
        editor = false;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    qCInfo(lcRouteDebug).noquote() << "focused"
                                   << (focused ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("nothing"))
                                   << (editor ? "text=" + text : QStringLiteral("no-text"));
    qCInfo(lcRouteDebug) << "focused end";
}

// A page sliding in or out: what it holds is not yet where it rests, and a driver clicking where the
// listing said would meet whatever rests there (the tile beside the one it meant).
bool pagesMoving() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (ZanthNavigator* navigator : top->findChildren<ZanthNavigator*>())
            if (navigator->isVisible() && (navigator->incomingPage() || !navigator->leavingPages().isEmpty()))
                return true;
    }
    return false;
}

// A listing or a check waits for the pages to come to rest (a slide takes a third of a second):
// a page in motion overlaps the one it covers, and both would be judged. A page that never rests
// is taken as it stands, with a word about it, rather than never.
void atRest(QObject* context, std::function<void()> work, int triesLeft = 200) {
    if (pagesMoving()) {
        if (triesLeft > 0) {
            QTimer::singleShot(15, context, [context, work = std::move(work), triesLeft]() mutable {
                atRest(context, std::move(work), triesLeft - 1);
            });
            return;
        }
        qCWarning(lcRouteDebug) << "the pages never came to rest: they are taken where they are now";
    }
    work();
}

// "check loaded" judges the page once its content has come as well: no request of the page is
// still unanswered and the pages rest, for a few turns of the event loop in a row (an answer
// often asks for the next thing at once). A page that keeps asking (a poll) is judged after
// about ten seconds as it stands, with a word about it.
void loaded(QObject* context, std::function<void()> work, int quietTurns = 0, int triesLeft = 650) {
    constexpr int kQuietTurns = 4;
    const bool busy = pagesMoving() || HttpTransport::requestsInFlight() > 0;
    const int quiet = busy ? 0 : quietTurns + 1;
    if (quiet < kQuietTurns) {
        if (triesLeft > 0) {
            QTimer::singleShot(15, context, [context, work = std::move(work), quiet, triesLeft]() mutable {
                loaded(context, std::move(work), quiet, triesLeft - 1);
            });
            return;
        }
        qCWarning(lcRouteDebug) << "the page never stopped loading: it is taken as it is now";
    }
    work();
}

void report(ZanthRouter& router) {
    const QStringList stray = strayTexts(router.routes()) + tabOrderFaultsShown();
    if (stray.isEmpty())
        qCInfo(lcRouteDebug).noquote() << "page" << router.location() << "ok";
    else
        qCInfo(lcRouteDebug).noquote() << "page" << router.location() << "shows" << stray.join(QLatin1String(", "));
}

// Each shown window's texts that read under their ratio on what lies under them, as drawn now.
void dumpLowContrast(const KitContext& kit) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->size().isEmpty())
            continue;
        const QImage picture = top->grab().toImage();
        for (const LowContrast& low : lowContrastTexts(*top, picture, kit.theme()))
            qCInfo(lcRouteDebug).noquote() << "contrast" << QString(low.detail).replace(QLatin1Char(' '), QLatin1Char('_'))
                                           << (low.kept.isEmpty() ? QStringLiteral("kept=no")
                                                                  : QStringLiteral("kept=") + QString(low.kept).replace(QLatin1Char(' '), QLatin1Char('_')))
                                           << QStringLiteral("text=") + low.text;
    }
    qCInfo(lcRouteDebug).noquote() << "contrast end" << (kit.theme().isDark() ? "theme=dark" : "theme=light");
}

void run(ZanthRouter& router, const KitContext& kit, const QString& line) {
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
        atRest(&router, [&router] { report(router); });
    } else if (line == QLatin1String("check loaded")) {
        loaded(&router, [&router] { report(router); });
    } else if (line == QLatin1String("widgets") || line.startsWith(QLatin1String("widgets "))) {
        atRest(&router, [named = line.mid(7).trimmed()] { dumpWidgets(named); });
    } else if (line == QLatin1String("focused")) {
        dumpFocused();
    } else if (line == QLatin1String("contrast")) {
        atRest(&router, [&kit] { dumpLowContrast(kit); });
    } else if (!line.isEmpty()) {
        qCWarning(lcRouteDebug).noquote() << "unknown command" << line;
    }
}

} // namespace

void installRouteDebug(ZanthRouter& router, QObject* owner, const KitContext& kit) {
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
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [&router, &kit, fd, pending] {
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
            run(router, kit, line);
        }
    });
    QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
    qCInfo(lcRouteDebug).noquote() << "listening on" << QString::fromLocal8Bit(path);
}

} // namespace zanth
