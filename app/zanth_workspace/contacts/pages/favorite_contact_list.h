#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/favorites/favorite_contacts_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
} // namespace zanth

namespace zanth::workspace {

class ContactsRowsList;

// The favourites tab: the employees the user marked, page by page; pulling down loads them anew.
class FavoriteContactList : public QWidget {
    Q_OBJECT
public:
    FavoriteContactList(KitContext& kit, FavoriteContactsState& state,
                        std::function<void(const ZanthUser&)> openUser, int bottomPadding = 36,
                        QWidget* parent = nullptr);

    ContactsRowsList* rows() const { return m_rows; }

private:
    void fill();

    QPointer<FavoriteContactsState> m_state;
    ContactsRowsList* m_rows = nullptr;
    int m_bottomPadding;
};

} // namespace zanth::workspace
