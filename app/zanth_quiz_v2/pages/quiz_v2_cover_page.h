#pragma once

#include "zanth_quiz_v2/models/quiz_item.h"
#include "zanth_quiz_v2/ui/quiz_pages_context.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zanth {
class ZanthActionButton;
class ZanthAppBar;
} // namespace zanth

namespace zanth::quiz {

class QuizCoverStateLocal;

// One survey or test before it is taken: name, deadline, description, category, duration, privacy,
// reward, pass mark and note, and the button that starts it or opens its results.
class QuizV2CoverPage : public QWidget {
    Q_OBJECT
public:
    QuizV2CoverPage(QuizPagesContext context, std::int64_t id, std::optional<QuizV2Item> item,
                    std::optional<QString> motivationCampaignId, bool byQuiz, QWidget* parent = nullptr);
    ~QuizV2CoverPage() override;

    QuizCoverStateLocal& state() { return *m_state; }
    ZanthActionButton* button() const { return m_button; }
    QString title() const;

private:
    void rebuild();
    void scheduleRebuild();
    QWidget* infoColumn();
    QWidget* entry(const QString& label, const QString& markdown);
    QWidget* rewardBlock();
    void goToQuizItemPage();

    QuizPagesContext m_context;
    std::optional<QString> m_campaignId;
    QuizCoverStateLocal* m_state = nullptr;
    ZanthAppBar* m_bar = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_bottom;
    ZanthActionButton* m_button = nullptr;
    bool m_pending = false;
    bool m_opening = false;
};

} // namespace zanth::quiz
