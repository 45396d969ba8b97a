#pragma once

#include "zanth_messenger/models/user.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class MessengerWhiteListState;

struct WhiteListPageContext {
    KitContext* kit = nullptr;
    MessengerWhiteListState* whiteList = nullptr;
    // The picker that adds people to the list, staying on this page afterwards.
    std::function<void()> addContacts;
    // Asks, then removes; the row stays ticked until the store drops it.
    std::function<void(const MatrixProfile& profile)> removeContact;
    std::function<void()> back;
};

// The people who may add the user to chats and groups without asking, with the way to add more
// and to take one out; adding or removing blocks the page under a spinner.
class WhiteListPage : public QWidget {
    Q_OBJECT
public:
    explicit WhiteListPage(WhiteListPageContext context, QWidget* parent = nullptr);

    QWidget* addContactsRow() const { return m_addRow; }
    // The "Белый список пуст" view while the list is empty, else null.
    QWidget* emptyView() const { return m_empty; }
    QList<QWidget*> contactRows() const { return m_rows; }
    QWidget* veil() const { return m_veil; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    WhiteListPageContext m_context;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_addRow = nullptr;
    QWidget* m_empty = nullptr;
    QList<QWidget*> m_rows;
    QWidget* m_veil = nullptr;
};

} // namespace zanth::messenger
