#pragma once

#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/stores/your_ideas_lists_states.h"
#include "zanth_ideas/ui/your_ideas_dialogs.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {
class BottomSheetPageWrapper;
class KitContext;
class Rating;
class ZanthActionButton;
class ZanthModals;
class ZanthTextField_long;
} // namespace zanth

class QVBoxLayout;

namespace zanth::ideas {

class IdeaEstimatePageState;
class YourIdeasState;

// What the estimate page uses; the module fills it, a test fills it by hand.
struct IdeaEstimateContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    RepositoryLookup repository;
    std::function<YourIdeasState*()> ideasState;
    std::function<QString()> firstName;
    // Closes this page.
    std::function<void()> closePage;
    // Back to the workspace's own page, past everything above it.
    std::function<void()> popToIdeas;
};

// The author's rating of an implemented idea: an explanation, five stars and a comment that one
// to three stars require, sent after a question. The page owns its store.
class IdeaEstimatePage : public QWidget {
    Q_OBJECT
public:
    IdeaEstimatePage(IdeaEstimateContext context, IdeaPtr idea, QWidget* parent = nullptr);
    ~IdeaEstimatePage() override;

    IdeaEstimatePageState& state() { return *m_state; }
    BottomSheetPageWrapper* frame() const { return m_frame; }
    Rating* rating() const { return m_rating; }
    ZanthTextField_long* commentField() const { return m_field; }
    ZanthActionButton* sendButton() const { return m_send; }

    // The question, then the rating on its way, then the thanks or the refusal's snack bar.
    QCoro::Task<void> showSendRating();

private:
    void build();
    void rebuildRating();
    void rebuildField();
    void rebuildButton();
    void showLoading(bool loading);
    YourIdeasDialogsContext dialogs() const;

    IdeaEstimateContext m_context;
    IdeaEstimatePageState* m_state = nullptr;
    BottomSheetPageWrapper* m_frame = nullptr;
    QVBoxLayout* m_ratingSlot = nullptr;
    QVBoxLayout* m_fieldSlot = nullptr;
    QVBoxLayout* m_buttonSlot = nullptr;
    Rating* m_rating = nullptr;
    ZanthTextField_long* m_field = nullptr;
    ZanthActionButton* m_send = nullptr;
    bool m_fieldRequired = false;
    bool m_asking = false;
    bool m_closing = false;
};

} // namespace zanth::ideas
