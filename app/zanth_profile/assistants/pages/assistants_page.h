#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;
class QVBoxLayout;

namespace zanth {
class AssistantsState;
class KitContext;
} // namespace zanth

namespace zanth::profile {

struct AssistantsPagesContext {
    KitContext* kit = nullptr;
    AssistantsState* assistants = nullptr;
    // The colleague picker of the empty state's button.
    std::function<void()> openPicker;
    // An assistant's card in its assistant mode.
    std::function<void(QString upn)> openAssistant;
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
    std::function<void()> close;
};

// The signed-in employee's calendar assistants: placeholders while they load, an invitation to
// name the first ones while there are none, else one row per assistant leading to their card.
class AssistantsPage : public QWidget {
    Q_OBJECT
public:
    explicit AssistantsPage(AssistantsPagesContext context, QWidget* parent = nullptr);

    enum class Shows { loading, empty, list };
    Shows shows() const { return m_shows; }
    // The rows, in the store's order.
    QList<QWidget*> rows() const;

private:
    void refresh();
    void rebuildList();
    void showErrorLater();

    AssistantsPagesContext m_context;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_listPage = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QList<QPointer<QWidget>> m_rows;
    Shows m_shows = Shows::loading;
    bool m_errorPending = false;
};

} // namespace zanth::profile
