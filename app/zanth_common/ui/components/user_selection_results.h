#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace zanth {

class VirtualList;

// The list of the users sheet: the chosen employees and the favourites while nothing is searched,
// the directory's results otherwise. A skeleton row at the end asks for the next page once it
// shows, after the frame, and once per page.
class UserSelectionResults : public QWidget {
    Q_OBJECT
public:
    using RowBuilder = std::function<QWidget*(const ZanthUser& user)>;

    struct Settings {
        RowBuilder rowBuilder;
        bool showFavoritesTitle = true;
        bool loadMore = true;
        bool alwaysShowSearchResults = false;
        int height = 300;
        std::optional<double> skeletonWidth;
        QList<ZanthUser> chosen;
        std::optional<QMargins> padding;
    };

    enum class RowKind { user, divider, title, skeleton };
    struct Row {
        RowKind kind = RowKind::user;
        ZanthUser user;
        // A skeleton's place in the list.
        int ordinal = 0;
    };

    UserSelectionResults(KitContext& kit, ContactsState& contacts, Settings settings,
                         QWidget* parent = nullptr);
    ~UserSelectionResults() override;

    void setChosen(const QList<ZanthUser>& chosen);
    bool showsSearchResults() const;
    const QList<Row>& rows() const { return m_rows; }
    // Null while the list shows.
    ZanthEmptyResult* emptyResult() const { return m_empty; }
    VirtualList* list() const { return m_list; }

private:
    class RowsModel;

    int rowHeight(int row, int width);
    void scheduleRowMeasure();
    void measureBuiltRows();
    void rebuild();
    void requestNextPage();

    KitContext& m_kit;
    QPointer<ContactsState> m_contacts;
    Settings m_settings;
    QList<Row> m_rows;
    RowsModel* m_model = nullptr;
    VirtualList* m_list = nullptr;
    QStackedLayout* m_stack = nullptr;
    QPointer<ZanthEmptyResult> m_empty;
    // Measured heights of user rows at m_heightsWidth: by user, and the last one of each shape for
    // users not built yet.
    QHash<QString, int> m_userHeights;
    QHash<int, int> m_shapeHeights;
    int m_heightsWidth = -1;
    bool m_measurePending = false;
    // The page a skeleton row asked for, until the list changes.
    bool m_pageRequested = false;
};

} // namespace zanth
