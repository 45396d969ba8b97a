#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_workspace/onboarding/models/on_boarding_item.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <functional>

namespace zanth {
class Settings;
class UserParamsState;
} // namespace zanth

namespace zanth::workspace {

// The onboarding page's own state: the pages of the flavour, the one shown, and the end of it.
class OnBoardingStateLocal : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        bool isVesk = false;
        // Saves on the server that onboarding was seen.
        UserParamsState* settingsStore = nullptr;
        // Where the preference "showOnBoarding" is cleared.
        Settings* settings = nullptr;
        // The start-up's end: the "next" target or the home route.
        std::function<void()> nextEnd;
    };

    static QString nextText() { return QStringLiteral("Дальше"); }
    static QString startText() { return QStringLiteral("Приступим!"); }

    explicit OnBoardingStateLocal(Collaborators collaborators, QObject* parent = nullptr);
    ~OnBoardingStateLocal() override;

    const QList<OnBoardingItem>& items() const { return m_items; }
    int count() const { return int(m_items.size()); }

    int currentIndex() const { return m_currentIndex; }
    QBindable<int> bindableCurrentIndex() { return &m_currentIndex; }
    // Kept inside the pages.
    void setCurrentIndex(int index);
    bool isLastPage() const { return m_currentIndex.value() + 1 == count(); }
    // "Приступим!" on the last page, "Дальше" on the others.
    QString mainButtonText() const { return m_mainButtonText; }
    QBindable<QString> bindableMainButtonText() { return &m_mainButtonText; }

    // "Пропустить" and "Приступим!": the server's setting saved, then, whether or not the server took
    // it, the preference cleared and the start-up ended. Once: a second press, or the save's retry
    // after a lost connection, ends nothing again.
    QCoro::Task<void> finishOnBoarding();
    bool isFinishing() const { return m_finishing; }

Q_SIGNALS:
    void currentIndexChanged();

private:
    void endStartUp();

    Collaborators m_c;
    QList<OnBoardingItem> m_items;
    bool m_finishing = false;
    bool m_ended = false;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(OnBoardingStateLocal, int, m_currentIndex, 0,
                                         &OnBoardingStateLocal::currentIndexChanged)
    // Bound to the index.
    Q_OBJECT_BINDABLE_PROPERTY(OnBoardingStateLocal, QString, m_mainButtonText)
};

} // namespace zanth::workspace
