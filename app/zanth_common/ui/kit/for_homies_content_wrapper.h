#pragma once

#include "kit_context.h"

#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class PullToRefresh;
class ZanthDraft;
class ZanthEmptyResult;

// The loading look of an employee-care page: a card and six lines of text.
class ForHomiesContentSkeleton : public QScrollArea {
    Q_OBJECT
public:
    explicit ForHomiesContentSkeleton(KitContext& kit, int bottomPadding = 0, QWidget* parent = nullptr);
};

// The frame of the employee-care pages: the skeleton while loading, then in a list the empty
// result with the error, or the content with the draft mark over it.
class ForHomiesContentWrapper : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool loading = false;
        // Kept for the scroll container with pull-to-refresh, which runs it; refresh() runs it now.
        std::function<void()> onRefresh;
        std::optional<QString> errorText;
        bool draft = false;
        QWidget* content = nullptr; // taken
    };

    ForHomiesContentWrapper(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    void refresh();
    bool canRefresh() const { return static_cast<bool>(m_settings.onRefresh); }
    // What shows now: the skeleton, the empty result or the content; null when absent.
    ForHomiesContentSkeleton* skeleton() const { return m_skeleton; }
    ZanthEmptyResult* emptyResult() const { return m_empty; }
    QWidget* content() const { return m_content; }
    ZanthDraft* draftMark() const { return m_draft; }
    // Null without a refresh action or while loading.
    PullToRefresh* pullToRefresh() const { return m_pullToRefresh; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeDraft();

    Settings m_settings;
    ForHomiesContentSkeleton* m_skeleton = nullptr;
    QScrollArea* m_list = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_item = nullptr;
    ZanthDraft* m_draft = nullptr;
    PullToRefresh* m_pullToRefresh = nullptr;
};

} // namespace zanth
