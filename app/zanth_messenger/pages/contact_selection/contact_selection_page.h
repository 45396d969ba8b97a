#pragma once

#include "zanth_messenger/models/pages/contact_selection_page_init_data.h"
#include "zanth_messenger/models/user.h"

#include "zanth_common/ui/bind/bind.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;

namespace zanth {
class KitContext;
class MessengerRepository;
class NetworkState;
class SearchInput;
class TextEditingController;
class TextView;
class VirtualList;
class VirtualListStickyHeaders;
template <typename T, typename Key> class ListModel;
} // namespace zanth

namespace zanth::messenger {

class ContactSelectionPageState;

// A person of the picker: avatar and name, with a box in the multiple choice.
class MatrixProfileListTile : public QWidget {
    Q_OBJECT
public:
    MatrixProfileListTile(KitContext& kit, const MatrixProfile& profile, std::function<void()> onTap,
                          std::optional<bool> checked, QWidget* parent = nullptr);

    const MatrixProfile& profile() const { return m_profile; }
    bool hasCheckbox() const { return m_hasCheckbox; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MatrixProfile m_profile;
    std::function<void()> m_onTap;
    bool m_hasCheckbox = false;
};

struct ContactSelectionPageContext {
    KitContext* kit = nullptr;
    std::function<MessengerRepository*()> repository;
    // The direct chat being opened after a tap in the message picker covers the page while it runs.
    NetworkState* directChat = nullptr;
    // Leaves the page without a choice.
    std::function<void()> close;
};

// The people picker: what it is for, its texts and where the chosen go come from its init data;
// the search, the filters and the selection live in its own store, born and disposed with it.
class ContactSelectionPage : public QWidget {
    Q_OBJECT
public:
    ContactSelectionPage(ContactSelectionPageContext context, ContactSelectionPageInitData data,
                         QWidget* parent = nullptr);
    ~ContactSelectionPage() override;

    ContactSelectionPageState& store() const { return *m_store; }
    QString title() const;
    SearchInput* searchInput() const { return m_search; }
    // The person rows built now (those in view and a margin around them), in order.
    QList<MatrixProfileListTile*> profileRows() const;
    VirtualList* list() const { return m_list; }
    // Whether the part is shown: chips, the bottom area.
    bool showsChips() const;
    bool showsBottomActions() const;
    QWidget* bottomActions() const { return m_bottom; }
    // Section titles in order ("Департаменты", "Пользователи"), and the texts shown in the body.
    QStringList sectionTitles() const;
    QStringList bodyTexts() const;
    void tapProfile(const MatrixProfile& profile);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildBody();
    void rebuildChips();
    void rebuildBottom();
    void applyTitle();
    void choose(const QList<MatrixProfile>& chosen);

    // One row of the list.
    struct PickerItem {
        enum class Kind { filters, section, name, selectAll, profile, empty };
        Kind kind = Kind::profile;
        QString key;
        QString text;
        std::optional<int> count;
        // A name's filter: 0 department, 1 region, 2 position.
        int filter = 0;
        MatrixProfile profile;
        bool multi = false;
        bool checked = false;
    };
    QString signatureOf(const PickerItem& item) const;
    QWidget* buildItem(const PickerItem& item);

    ContactSelectionPageContext m_context;
    ContactSelectionPageInitData m_data;
    std::unique_ptr<ContactSelectionPageState> m_store;
    TextEditingController* m_searchText = nullptr;
    TextView* m_title = nullptr;
    SearchInput* m_search = nullptr;
    QWidget* m_chips = nullptr;
    QStackedWidget* m_bodyStack = nullptr;
    ListModel<PickerItem, QString>* m_model = nullptr;
    VirtualList* m_list = nullptr;
    VirtualListStickyHeaders* m_sticky = nullptr;
    QWidget* m_other = nullptr;
    QWidget* m_bottomHost = nullptr;
    QWidget* m_bottom = nullptr;
    QWidget* m_veil = nullptr;
    bool m_rebuildQueued = false;
    // Ended before the store goes, so that nothing it does while disposing reaches the page.
    std::vector<Binding> m_bindings;
};

} // namespace zanth::messenger
