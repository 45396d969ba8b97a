#pragma once

#include "zanth_quiz_v2/ui/quiz_pages_context.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zanth::quiz {

class QuizV2RoutingPageStateLocal;

// Every way into one attempt that does not know where to land: loads it once and holds, in its own
// place, the cover, the question flow or the results, handing the attempt on. What the shown page
// closes with is this page's result.
class QuizV2RoutingPage : public QWidget {
    Q_OBJECT
public:
    enum class Shows { loading, cover, questions, results, failure };

    QuizV2RoutingPage(QuizPagesContext context, std::optional<std::int64_t> id, std::optional<QString> uuid,
                      bool avoidCoverPage, std::optional<QString> motivationCampaignId, QWidget* parent = nullptr);

    QuizV2RoutingPageStateLocal& state() { return *m_state; }
    Shows shows() const { return m_shows; }
    std::optional<std::int64_t> id() const { return m_id; }
    bool avoidsCoverPage() const { return m_avoidCoverPage; }
    const std::optional<QString>& motivationCampaignId() const { return m_campaignId; }
    QWidget* shown() const { return m_shown; }

private:
    void decide();

    QuizPagesContext m_context;
    std::optional<std::int64_t> m_id;
    bool m_avoidCoverPage;
    std::optional<QString> m_campaignId;
    QuizV2RoutingPageStateLocal* m_state = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_shown;
    Shows m_shows = Shows::loading;
    bool m_pending = false;
};

} // namespace zanth::quiz
