#pragma once

#include "zanth_quiz_v2/stores/quiz_item_loader_state.h"

#include <QObject>

namespace zanth::quiz {

// The routing page's store: the attempt by its own id, else by its link.
class QuizV2RoutingPageStateLocal : public QObject {
    Q_OBJECT
public:
    explicit QuizV2RoutingPageStateLocal(QuizRepositoryLookup repository, QObject* parent = nullptr);

    // The id wins over the link; a link that is no link id in its usual form loads nothing.
    void initialize(std::optional<std::int64_t> id, std::optional<QString> uuid);

    QuizItemLoaderState& loader() { return m_loader; }
    bool isLoading() const { return m_loader.isLoading(); }
    bool hasNetworkError() const { return !m_loader.networkState().error().isEmpty(); }
    QString error() const { return m_loader.networkState().error(); }
    const std::optional<QuizV2Item>& quizItem() const { return m_loader.quizItem(); }
    bool isComplited() const { return quizItem() && quizItem()->completed; }

private:
    QuizItemLoaderState m_loader;
};

} // namespace zanth::quiz
