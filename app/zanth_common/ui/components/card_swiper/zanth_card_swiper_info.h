#pragma once

#include "zanth_card_swiper.h"

#include <QWidget>

class QScrollArea;

namespace zanth {

class TextView;
class ZanthIconButton;

// The sheet the activities section opens from its info button: the "Афиша" band with the handle
// over an illustration of the swiped cards and the hint that a liked activity goes to the right.
class ZanthCardSwiper::Info : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxHeightFactor = 0.75;
    static constexpr int kHeaderHeight = 60;
    static constexpr int kIllustrationHeight = 280;
    static constexpr char32_t kLeftGlyph = 59717;
    static constexpr char32_t kRightGlyph = 59716;

    explicit Info(KitContext& kit, QWidget* parent = nullptr);

    QWidget* header() const { return m_header; }
    TextView* title() const { return m_title; }
    QWidget* illustration() const { return m_illustration; }
    ZanthIconButton* leftButton() const { return m_left; }
    ZanthIconButton* rightButton() const { return m_right; }
    TextView* hint() const { return m_hint; }
    QScrollArea* scrollArea() const { return m_scroll; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_header = nullptr;
    TextView* m_title = nullptr;
    QWidget* m_handle = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_illustration = nullptr;
    ZanthIconButton* m_left = nullptr;
    ZanthIconButton* m_right = nullptr;
    TextView* m_hint = nullptr;
};

} // namespace zanth
