#pragma once

#include "zanth_common/models/intro/intro_module.h"
#include "zanth_core/intro/intro_step.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class ZanthListTile;
} // namespace zanth

namespace zanth::intro {

// What the two tour lists show and do; every value is read when a list is built.
struct IntrosPagesContext {
    KitContext* kit = nullptr;
    // The flavour has the calendar among its tabs.
    std::function<bool()> offersCalendar;
    // The score store has a score for the current quarter.
    std::function<bool()> haveScoreCurrentQuarter;
    // The messenger's list of tour parts.
    std::function<void()> openMessengerList;
    // Shows the module's real screen and runs its tour with every version over it, from the start
    // step to the end step (exclusive; none: to the last).
    std::function<void(IntroModule, int start, std::optional<int> end)> replay;
    std::function<void()> close;
};

// "Как пользоваться приложением": the tours the user can replay.
class IntrosPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kRowName = QStringLiteral("IntrosPage__row");

    explicit IntrosPage(IntrosPagesContext context, QWidget* parent = nullptr);
    static QString title() { return QStringLiteral("Как пользоваться приложением"); }
    QList<ZanthListTile*> rows() const { return m_rows; }

private:
    QList<ZanthListTile*> m_rows;
};

// "Мессенджер": the parts of the messenger's tour, each replayed on its own.
class IntrosMessengerPage : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString title;
        int start = 0;
        std::optional<int> end;
    };
    // The rows over the messenger tour's versions as given.
    static QList<Row> rowsFor(const IntroVersions& messenger);

    static inline const QString kRowName = QStringLiteral("IntrosMessengerPage__row");

    IntrosMessengerPage(IntrosPagesContext context, const IntroVersions& messenger, QWidget* parent = nullptr);
    QList<ZanthListTile*> rows() const { return m_rows; }

private:
    QList<ZanthListTile*> m_rows;
};

} // namespace zanth::intro
