#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QCoroTask>
#include <QMetaType>
#include <QWidget>

#include <functional>

class QScrollArea;
class QStackedLayout;

namespace zanth {
class PullToRefresh;
class VirtualList;
class ZanthNeumorphismButton;
} // namespace zanth

namespace zanth::claims {

class ClaimCreationPageDropdown;
class ClaimCreationPageWrapper;
class FeedbackCreationLocalState;
class FeedbackDetailPageStateLocal;
class FeedbackState;

// What the detail route is handed from the list.
struct FeedbackDetailPageParam {
    qint64 id = 0;
    ClaimPtr claim;
};

// What the feedback pages use beside the claims area's context.
struct FeedbackPagesContext {
    ClaimsPagesContext claims;
    FeedbackState* feedback = nullptr;
    // The form, empty or continuing the claim.
    std::function<void(ClaimPtr claim)> openCreate;
    std::function<void(ClaimPtr claim, qint64 id)> openDetail;
};

// The user's feedback: loading, the error with a retry, the empty view or the cards, paged as they
// scroll, and the button of a new one.
class FeedbackPage : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackPage(FeedbackPagesContext context, QWidget* parent = nullptr);
    ~FeedbackPage() override;

    VirtualList* list() const { return m_list; }
    PullToRefresh* pullToRefresh() const { return m_pull; }
    ZanthNeumorphismButton* createButton() const { return m_create; }
    // "loading", "error", "empty" or "list".
    QString shownState() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCreateButton();
    void showState();
    void maybeLoadMore();
    void followFooter();

    FeedbackPagesContext m_context;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_listBox = nullptr;
    VirtualList* m_list = nullptr;
    QWidget* m_footerLoader = nullptr;
    QWidget* m_footerRetry = nullptr;
    PullToRefresh* m_pull = nullptr;
    ZanthNeumorphismButton* m_create = nullptr;
    class Model;
    Model* m_model = nullptr;
};

// One feedback: its status, topic, text or refusal reason, number, files, date and the answer;
// a draft or one whose files failed can be changed or deleted.
class FeedbackDetailPage : public QWidget {
    Q_OBJECT
public:
    FeedbackDetailPage(FeedbackPagesContext context, qint64 id, ClaimPtr claim, QWidget* parent = nullptr);

    FeedbackDetailPageStateLocal& store() const { return *m_store; }

private:
    void rebuild();
    QWidget* content(const ClaimPtr& claim);
    QCoro::Task<void> deleteFeedback(qint64 id);

    FeedbackPagesContext m_context;
    FeedbackDetailPageStateLocal* m_store = nullptr;
    QWidget* m_shown = nullptr;
    bool m_deleting = false;
};

// The form of a new feedback, or of a draft continued: the topic, the text and the photos.
class FeedbackCreatePage : public QWidget {
    Q_OBJECT
public:
    FeedbackCreatePage(FeedbackPagesContext context, ClaimPtr claim, QWidget* parent = nullptr);
    ~FeedbackCreatePage() override;

    FeedbackCreationLocalState& store() const { return *m_store; }
    ClaimCreationPageWrapper* wrapper() const { return m_wrapper; }
    ClaimCreationPageDropdown* topicDropdown() const { return m_topic; }

private:
    void buildFrame();
    QWidget* content();
    void followValidity();
    void maybeShowDialog();
    QCoro::Task<void> showDialog();
    QCoro::Task<void> send();

    FeedbackPagesContext m_context;
    ClaimPtr m_claim;
    FeedbackCreationLocalState* m_store = nullptr;
    ClaimCreationPageWrapper* m_wrapper = nullptr;
    ClaimCreationPageDropdown* m_topic = nullptr;
    bool m_closing = false;
};

} // namespace zanth::claims

Q_DECLARE_METATYPE(zanth::claims::FeedbackDetailPageParam)
