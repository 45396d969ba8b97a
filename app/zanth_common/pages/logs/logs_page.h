#pragma once

#include "logs_pages_context.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace zanth {

class SearchInput;
class TextEditingController;
class TextView;
class KitContext;
class VirtualList;
class ZanthAppBar;
class ZanthCheckbox;
class ZanthEmptyResult;

// The request log: a header with the filter, the clear button, the search and the push-token
// copy, then one card per entry, newest first, in a list that builds only the cards in view.
// Below 640 px the back button closes the page; from 640 on it leads to sign-in when the log is
// the only page.
class LogsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPhoneWidth = 640;
    static constexpr int kMaxWidth = 800;
    static constexpr int kCardMaxWidth = 768;

    static constexpr int kCardGap = 12;

    // One row of the list: an entry's card, centred, with the gap below it; a pending entry's
    // card takes no taps. The list gives a row another entry as it scrolls.
    class Item : public QWidget {
    public:
        Item(KitContext& kit, std::function<void(const LogEntry&)> onOpen, QWidget* parent = nullptr);
        // Makes the card again only for another entry or one that changed since.
        void setEntry(const LogEntry& entry);
        const LogEntry& entry() const { return m_entry; }
        TextView* titleView() const { return m_title; }
        TextView* timeView() const { return m_time; }
        // Null for a pending entry.
        TextView* statusView() const { return m_status; }
        // False once the entry changed in place (its reply arrived) since the card was made.
        bool showsCurrent() const;
        void open();

    protected:
        void mouseReleaseEvent(QMouseEvent* event) override;
        void resizeEvent(QResizeEvent* event) override;

    private:
        void makeCard();
        void placeCard();

        KitContext& m_kit;
        LogEntry m_entry;
        QWidget* m_card = nullptr;
        std::function<void(const LogEntry&)> m_onOpen;
        TextView* m_title = nullptr;
        TextView* m_time = nullptr;
        TextView* m_status = nullptr;
        QString m_shown;
    };

    explicit LogsPage(LogsPagesContext context, QWidget* parent = nullptr);
    ~LogsPage() override;

    bool isPhone() const { return width() < kPhoneWidth; }
    void back();
    void toggleFilter();
    void clearLog();
    void copyPushToken();
    void submitSearch();

    // The cards built now (those in view and a margin around), in the list's order.
    QList<Item*> items() const;
    VirtualList* list() const { return m_list; }
    // A row's height at the list's width: the card, its address on up to 10 lines, and the gap.
    int rowHeight(int row, int width) const;
    // The shown entries, newest first: a new entry is one inserted row, a filter or a search
    // inserts and removes rows, and nothing resets.
    const QAbstractItemModel* model() const { return m_model; }
    ZanthEmptyResult* emptyResult() const { return m_empty; }
    SearchInput* searchInput() const { return m_search; }
    // The filter of the variant shown.
    ZanthCheckbox* filterBox() const { return isPhone() ? m_phoneFilter : m_filter; }
    // Shown below 640 px only.
    ZanthAppBar* phoneAppBar() const { return m_phoneBar; }
    // The header row of the centred column, shown from 640 px on.
    QWidget* tabletHeader() const { return m_tabletHeader; }
    TextEditingController* searchText() const { return m_searchText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ZanthCheckbox* makeFilterBox(KitContext& kit, bool value);
    QWidget* makeClearButton(KitContext& kit);
    void showVariant();
    void rebuild();
    void scheduleRebuild();
    void refreshChangedCards();
    void showEmpty(const QString& title, const std::optional<QString>& description);

    LogsPagesContext m_context;
    TextEditingController* m_searchText = nullptr;
    ZanthCheckbox* m_filter = nullptr;
    ZanthCheckbox* m_phoneFilter = nullptr;
    ZanthAppBar* m_phoneBar = nullptr;
    QWidget* m_tabletHeader = nullptr;
    SearchInput* m_search = nullptr;
    QStackedLayout* m_content = nullptr;
    QWidget* m_listHost = nullptr;
    VirtualList* m_list = nullptr;
    // Measures an address as a card lays it out.
    TextView* m_measure = nullptr;
    ListModel<LogEntry, quintptr>* m_model = nullptr;
    QWidget* m_emptyBox = nullptr;
    QPointer<ZanthEmptyResult> m_empty;
    bool m_syncingText = false;
    bool m_rebuildPending = false;
};

} // namespace zanth
