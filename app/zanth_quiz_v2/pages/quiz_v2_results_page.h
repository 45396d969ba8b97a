#pragma once

#include "zanth_quiz_v2/models/quiz_item.h"
#include "zanth_quiz_v2/ui/quiz_pages_context.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zanth {
class ZanthAppBar;
} // namespace zanth

namespace zanth::quiz {

class QuizV2ResultsPageStateLocal;

// One finished survey or test as the service scored it: the share of right answers of a test, the
// reward, and every question with its options marked.
class QuizV2ResultsPage : public QWidget {
    Q_OBJECT
public:
    QuizV2ResultsPage(QuizPagesContext context, std::int64_t id, std::optional<QuizV2Item> item, bool byQuiz,
                      QWidget* parent = nullptr);

    QuizV2ResultsPageStateLocal& state() { return *m_state; }

private:
    void rebuild();
    QWidget* progressBlock();
    QWidget* rewardBlock();
    QWidget* questionsBlock();

    QuizPagesContext m_context;
    QuizV2ResultsPageStateLocal* m_state = nullptr;
    ZanthAppBar* m_bar = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_content;
    bool m_pending = false;
};

} // namespace zanth::quiz
