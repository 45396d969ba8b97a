#pragma once

#include <QString>
#include <QStringList>
#include "zanth_common/ui/primitives/decoration.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <utility>

class QScrollArea;

namespace zanth {
class KitContext;
class UIImageView;
} // namespace zanth

namespace zanth::messenger {

class Event;

// What the pictures share: the menu of a selected element (items 250 wide and 52 high with lines
// between them, in the given colours) and the blur laid over the screen under it (none in the
// optimized mode).
QWidget* mockSelectionMenu(KitContext& kit, const QList<std::pair<QString, QColor>>& items, int width,
                           QWidget* parent);
void mockBlurWhole(KitContext& kit, QWidget* widget);
// A plain fill with its corners.
inline Decoration mockFill(const QColor& fill, CornerRadii radii = {}) {
    Decoration d;
    d.fill = fill;
    d.radii = radii;
    return d;
}

// A picture message of the pictured chat: the picture alone at the left, or inside the frame of
// a forwarded message of the user's own, the row light green when it is the message the user
// came to. The row spans the chat's width; its content keeps 14 from both sides and 20 more from
// the side the message does not belong to.
class MockMessageImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 14;
    static constexpr int kFreeSide = 20;
    static constexpr int kMaxContent = 480;
    // The picture's side at most: half the window's width stands for a phone's, and on a desktop
    // window a larger one would leave the tour's bubble and controls no room above the row.
    static constexpr int kMaxPicture = 280;
    static inline const QString kForwarderName = QStringLiteral("Кузнецова Анна Сергеевна");

    MockMessageImageView(KitContext& kit, const QString& key, const QString& image, bool isMine, bool isHighlighted,
                         bool isForwarded, QWidget* parent = nullptr);

    bool isMine() const { return m_isMine; }
    bool isHighlighted() const { return m_isHighlighted; }
    bool isForwarded() const { return m_isForwarded; }
    // The forwarded frame, or the picture when there is none, in the row's coordinates.
    QRect contentRect() const { return contentRectFor(width()); }
    QRect contentRectFor(int width) const;
    // The colour the forwarded frame is filled with; transparent without one.
    QColor frameColour() const;
    UIImageView* picture() const { return m_picture; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {720, heightForWidth(720)}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int pictureSide(int width) const;

    KitContext& m_kit;
    bool m_isMine;
    bool m_isHighlighted;
    bool m_isForwarded;
    UIImageView* m_picture = nullptr;
    QWidget* m_forwardTitle = nullptr;
    QWidget* m_forwardFrom = nullptr;
};

// A still picture of an open group chat for the messenger tour: the chat's bar, a fixed history
// and the input panel, with the favourites notice, the external-link dialog or a selected
// message over it when asked. It holds no store; nothing on it does anything.
class MockRoomPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString messengerIntroChatKey = QStringLiteral("messengerIntroChatKey");
    static inline const QString messengerIntroChatAppBarKey = QStringLiteral("messengerIntroChatAppBarKey");
    static inline const QString messengerIntroFavoriteSnackBarKey = QStringLiteral("messengerIntroFavoriteSnackBarKey");
    static inline const QString messengerIntroFollowingALinkDialogKey =
        QStringLiteral("messengerIntroFollowingALinkDialogKey");
    static inline const QString messengerIntroFollowingALinkKey = QStringLiteral("messengerIntroFollowingALinkKey");
    static inline const QString messengerIntroHighlightMessageKey = QStringLiteral("messengerIntroHighlightMessageKey");
    static inline const QString messengerIntroForwardMessageKey = QStringLiteral("messengerIntroForwardMessageKey");
    static inline const QString messengerIntroSelectedMessageKey = QStringLiteral("messengerIntroSelectedMessageKey");
    static QStringList keys();

    static constexpr int kAppBarHeight = 56;
    static constexpr int kLinkDialogHeight = 402;
    static constexpr int kLinkDialogBelow = 144;

    struct Flags {
        bool showFavoriteSnackBar = false;
        bool showLinkDialog = false;
        bool showSelectedMessage = false;
        bool highlightMessage = false;
        bool forwardedMessage = false;
        bool showLinkMessage = false;
    };

    MockRoomPage(KitContext& kit, Flags flags, QWidget* parent = nullptr);

    const Flags& flags() const { return m_flags; }
    // The history's rows from the top, as shown.
    QList<QWidget*> historyRows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildAppBar();
    QWidget* buildBody();
    QWidget* buildView();
    QWidget* buildMessage(const Event& event, QWidget* parent);
    QWidget* buildSnackBar();
    QWidget* buildLinkDialog();
    QWidget* buildSelectedMessage();
    void place();
    void scrollToNewest();

    KitContext& m_kit;
    Flags m_flags;
    QWidget* m_frame = nullptr;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_snackBar = nullptr;
    QWidget* m_linkDialog = nullptr;
    QWidget* m_selected = nullptr;
    QWidget* m_selectedColumn = nullptr;
    QWidget* m_selectedMenu = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace zanth::messenger
