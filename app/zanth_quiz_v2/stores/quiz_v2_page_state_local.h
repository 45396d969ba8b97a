#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_quiz_v2/stores/quiz_item_loader_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::quiz {

// The question flow of one attempt: the current question, forward along the branching transitions
// and back the way the user came, the answers built from the picks, and the one save at the end.
class QuizV2PageStateLocal : public QObject {
    Q_OBJECT
public:
    // What the page does once the attempt is in.
    enum class Start { answer, showResults, closeFinished };

    QuizV2PageStateLocal(QuizRepositoryLookup repository, std::optional<QString> motivationCampaignId, bool byQuiz,
                         std::int64_t id, std::optional<QuizV2ItemShort> quizItemShort = std::nullopt,
                         QObject* parent = nullptr);
    ~QuizV2PageStateLocal() override;

    QCoro::Task<Start> initialize();
    void nextQuestion();
    void previousQuestion();
    // The attempt as saved, or none when the save failed; a flow saved once sends nothing again.
    QCoro::Task<std::optional<QuizV2Item>> saveQuiz();

    QuizItemLoaderState& loader() { return m_loader; }
    std::int64_t id() const { return m_id; }
    bool byQuiz() const { return m_byQuiz; }
    NetworkState& saveState() { return m_save; }
    const std::optional<QString>& motivationCampaignId() const { return m_campaignId; }
    bool isInitialized() const { return m_isInitialized.value(); }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    int currentIndex() const { return m_currentIndex.value(); }
    QBindable<int> bindableCurrentIndex() { return &m_currentIndex; }
    const QList<int>& skipped() const { return m_skipped; }

    QuestionPtr currentQuestion() const;
    int questionCount() const;
    bool isLoading() const { return m_loader.isLoading() || !m_isInitialized.value(); }
    QString title() const;
    QString titleByType() const;
    bool isFirstQuestion() const { return m_currentIndex.value() == 0; }
    bool isLastQuestion() const;
    QString numberCurrentQuestion() const { return QString::number(m_currentIndex.value() + 1); }
    QString textBottomAction() const;
    // One answer a question, in order. Only the questions on the way taken send their picks; a
    // question a jump passed over goes with none, and a free text left empty is not sent.
    QList<AnswerItemShort> answerItemsShort() const;
    // Called by a no-connection retry of the save: the page's whole finishing, not the save alone.
    void setRetryCompletion(std::function<void()> retry) { m_retryCompletion = std::move(retry); }

    // The lines of the closing dialogs.
    static QString pointsLine(const QuizV2Item& saved);
    static QString badgeLine(const QuizV2Item& saved);

private:
    void skip(int position) { m_skipped << position; }
    void invokeSkipForRange(int target);
    // The positions from the first question to the current one that the user went through.
    QList<int> pathTaken() const;

    std::optional<QString> m_campaignId;
    bool m_byQuiz;
    std::int64_t m_id;
    QuizRepositoryLookup m_repository;
    QuizItemLoaderState m_loader;
    NetworkState m_save;
    Lifetime m_lifetime;
    QProperty<bool> m_isInitialized{false};
    QProperty<int> m_currentIndex{0};
    QList<int> m_skipped;
    bool m_saved = false;
    std::function<void()> m_retryCompletion;
};

} // namespace zanth::quiz
