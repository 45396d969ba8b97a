#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class AppBarBack;
class BottomSheetSwiper;
class TextView;

// The title band at the top of a sheet: rounded top corners and a soft shadow, an optional back
// arrow (balanced by a spacer so that the title stays centred) and an optional drag handle.
class BottomSheetHeader : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        int height = 60;
        QString title;
        bool backButton = false;
        std::function<void()> onBack;
        bool swipeHandle = false;
    };

    BottomSheetHeader(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    AppBarBack* backButton() const { return m_back; }
    BottomSheetSwiper* swiper() const { return m_swiper; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    TextView* m_title = nullptr;
    AppBarBack* m_back = nullptr;
    BottomSheetSwiper* m_swiper = nullptr;
};

} // namespace zanth
