#pragma once

#include "zanth_quiz_v2/models/quiz_item.h"
#include "zanth_quiz_v2/ui/quiz_pages_context.h"
#include "zanth_quiz_v2/ui/quiz_transition_wrapper.h"

#include <QPointer>
#include <QWidget>

#include <vector>

#include <optional>

class QVBoxLayout;

namespace zanth {
class ZanthActionButton;
class ZanthAppBar;
} // namespace zanth

namespace zanth::quiz {

class QuizV2PageStateLocal;

// One attempt taken question by question: the name and deadline, the reward, the question with its
// answers and the button that moves on or finishes.
class QuizV2Page : public QWidget {
    Q_OBJECT
public:
    QuizV2Page(QuizPagesContext context, std::int64_t id, bool byQuiz, std::optional<QuizV2ItemShort> quizItemShort,
               std::optional<QString> motivationCampaignId, QWidget* parent = nullptr);
    ~QuizV2Page() override;

    QuizV2PageStateLocal& state() { return *m_state; }
    ZanthActionButton* button() const { return m_button; }
    // The current question's block, cross-fading after a change of question.
    QuizTransitionWrapper* questionWrapper() const { return m_question; }
    // The finishing: the save, its dialog and where the user goes then.
    QCoro::Task<void> complete();

private:
    void rebuild();
    void scheduleRebuild();
    void rebuildButton();
    void scheduleButton();
    QWidget* questionBlock();
    QWidget* infoBlock();
    QWidget* rewardBlock();
    void back();
    void pressed();

    QuizPagesContext m_context;
    QuizV2PageStateLocal* m_state = nullptr;
    ZanthAppBar* m_bar = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_bottom;
    QPointer<QuizTransitionWrapper> m_question;
    ZanthActionButton* m_button = nullptr;
    std::vector<QPropertyNotifier> m_watch;
    int m_shownIndex = -1;
    bool m_pending = false;
    bool m_buttonPending = false;
    bool m_completing = false;
};

} // namespace zanth::quiz
