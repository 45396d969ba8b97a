#pragma once

#include "zanth_messenger/models/user.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QScrollArea;

namespace zanth {
class KitContext;
class TextEditingController;
} // namespace zanth

namespace zanth::messenger {

// The chat picker of a forward as the messenger tour shows it: two chats ticked, and the
// confirmation over them when asked. Nothing on it reacts.
class MockRoomSelectionPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString messengerIntroRoomSelectionKey = QStringLiteral("messengerIntroRoomSelectionKey");
    static inline const QString messengerIntroForwardMessageDialogKey =
        QStringLiteral("messengerIntroForwardMessageDialogKey");
    static QStringList keys();
    static constexpr int kDialogHeight = 382;
    static constexpr int kDialogBelow = 100;

    MockRoomSelectionPage(KitContext& kit, bool showForwardDialog, QWidget* parent = nullptr);
    bool showForwardDialog() const { return m_dialog != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TextEditingController* m_search = nullptr;
    QWidget* m_dialog = nullptr;
};

// The top of the pictured group's details: its picture and name, and the link's row.
class MockRoomDetailsHeader : public QWidget {
    Q_OBJECT
public:
    explicit MockRoomDetailsHeader(KitContext& kit, QWidget* parent = nullptr);
};

// The pictured group's attached pictures: eight in rows of three, square, 1 apart.
class MockRoomAttachedContentsVisual : public QWidget {
    Q_OBJECT
public:
    explicit MockRoomAttachedContentsVisual(KitContext& kit, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {720, heightForWidth(720)}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> m_cells;
};

// The details page of the group "#Дизайн ЛУМО" as the tour shows it, opened 250 down so that its
// attachments' tabs stand near the top; with a selected picture and its menu over the blurred
// page when asked.
class MockRoomDetailsPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString messengerIntroRoomDetailsTabBarKey = QStringLiteral("messengerIntroRoomDetailsTabBarKey");
    static inline const QString messengerIntroSelectedCardKey = QStringLiteral("messengerIntroSelectedCardKey");
    static QStringList keys();
    static constexpr int kStartScroll = 250;
    static constexpr int kTabHeight = 38;

    MockRoomDetailsPage(KitContext& kit, bool showSelectedCard, QWidget* parent = nullptr);

    QScrollArea* scroll() const { return m_scroll; }
    // The tab pages in the tabs' order; only the first has content.
    QList<QWidget*> tabPages() const { return m_pages; }
    void showTab(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();

    KitContext& m_kit;
    QWidget* m_frame = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<QWidget*> m_pages;
    QWidget* m_selected = nullptr;
    QWidget* m_selectedPicture = nullptr;
    QWidget* m_selectedMenu = nullptr;
    bool m_scrolled = false;
};

// The contact picker of a new group or channel as the tour shows it: the search with its text,
// the chosen people's chips, the chosen filters, and either the found people ticked or the
// filters found for the text.
class MockContactSelectionPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString messengerIntroSearchAppBarKey = QStringLiteral("messengerIntroSearchAppBarKey");
    static inline const QString messengerIntroGlobalSearchKey = QStringLiteral("messengerIntroGlobalSearchKey");
    static inline const QString messengerIntroFoundRoleKey = QStringLiteral("messengerIntroFoundRoleKey");
    static QStringList keys();

    struct Flags {
        bool showSelectedUsers = false;
        bool showFilterChips = false;
        bool showFoundUsers = false;
        QString searchText;
        QString title;
    };

    // The three people the picture shows, built once.
    static const QList<MatrixProfile>& profiles();

    MockContactSelectionPage(KitContext& kit, Flags flags, QWidget* parent = nullptr);

    const Flags& flags() const { return m_flags; }
    // The app bar's area under its title.
    int appBarBottomHeight() const;

private:
    QWidget* buildFound(KitContext& kit, QWidget* parent);

    Flags m_flags;
    TextEditingController* m_search = nullptr;
    QWidget* m_bottom = nullptr;
};

// The new group's form as the tour shows it: the picture, the name filled in and the empty
// description.
class MockGroupCreateAndUpdatePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString messengerIntroInputGroupNameKey = QStringLiteral("messengerIntroInputGroupNameKey");
    static inline const QString messengerIntroInputGroupDescrKey = QStringLiteral("messengerIntroInputGroupDescrKey");
    static QStringList keys();

    explicit MockGroupCreateAndUpdatePage(KitContext& kit, QWidget* parent = nullptr);

private:
    TextEditingController* m_name = nullptr;
    TextEditingController* m_description = nullptr;
};

} // namespace zanth::messenger
