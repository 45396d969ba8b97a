#pragma once

#include "zanth_score_motivation/stores/score_motivation_state.h"

#include <QCoroTask>
#include <QMetaType>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace zanth {
class KitContext;
}

namespace zanth::score {

class ScoreMotivationRepository;

// What the transactions page lists: one group's accruals under one position.
struct ScoreMotivationTransactionsPageParam {
    qint64 productGroupId = 0;
    QString productGroupName;
    OptionalMotivationType motivationType;
    QString supportMailbox;
    QString positionType;
};

// What the score pages use of the program.
struct ScorePagesContext {
    KitContext* kit = nullptr;
    // The program's store: the user line, the info panel, the thresholds and the sheet read it.
    ScoreMotivationState* appState = nullptr;
    ScoreSupportMailboxes mailboxes;
    // A page's own store is made with these.
    std::function<ScoreMotivationState::Collaborators()> collaborators;
    std::function<ScoreMotivationRepository*()> repository;
    std::function<void(QWidget*)> showSheet;
    // The popup's result, or an invalid value when it was dismissed.
    std::function<QCoro::Task<QVariant>(QWidget*)> showPopup;
    std::function<void(const QString& positionType, const std::optional<QString>& mailbox)> openThresholds;
    std::function<void(const ScoreMotivationTransactionsPageParam&)> openTransactions;
    std::function<void()> close;
};

} // namespace zanth::score

Q_DECLARE_METATYPE(zanth::score::ScoreFilters)
Q_DECLARE_METATYPE(zanth::score::ScoreMotivationTransactionsPageParam)
