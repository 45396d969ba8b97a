#pragma once

#include "zanth_messenger/models/room.h"

#include <QWidget>

#include <functional>

class QScrollArea;

namespace zanth {
class KitContext;
class TextView;
} // namespace zanth

namespace zanth::messenger {

// The read-by popup's header: a back button that closes the popup and the centred title
// "Сообщение прочли:" on a box with rounded top corners, with the drag handle over its top edge.
class ReadUsersPopupHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 60;

    ReadUsersPopupHeader(KitContext& kit, std::function<void()> onBack, QWidget* parent = nullptr);

    // As high as its title needs on a screen this wide, at most two lines, and at least 60.
    int heightForScreenWidth(int screenWidth) const;
    TextView* title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    TextView* m_title = nullptr;
    QWidget* m_swiper = nullptr;
};

// The popup's content: the header laid over the list of readers, which starts 60 below the top.
// Each reader is a member row with the read time at its end; a tap hands the reader's id over.
class ReadUsersPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListTop = 60;
    static constexpr int kFirstRowExtra = 8;

    ReadUsersPopup(KitContext& kit, const SeenByList& readers, std::function<void(const QString& userId)> onOpen,
                   std::function<void()> onBack, QWidget* parent = nullptr);

    ReadUsersPopupHeader* header() const { return m_header; }
    QScrollArea* list() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ReadUsersPopupHeader* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace zanth::messenger
