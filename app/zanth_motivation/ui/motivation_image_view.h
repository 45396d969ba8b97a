#pragma once

#include "zanth_media/viewers/photo_pager.h"

#include <QStringList>

#include <functional>

namespace zanth {
class TextView;
} // namespace zanth

namespace zanth::motivation {

class MotivationImageViewState;

// The pictures of a product as a strip on the media layer's pager: the one shown follows the
// store's index, a drag or the arrow keys turn it when swiping is on and there are several, and
// the counter "i/n" lies over it then. An unavailable product shows its first picture's preview
// under a veil with "Доступно\nс ограничениями". A tap, Enter or Space runs onTap. The wheel
// scrolls the page around it and never zooms.
class MotivationImageView : public PhotoPager {
    Q_OBJECT
public:
    struct Settings {
        MotivationImageViewState* state = nullptr; // outlives the view
        QString storageBase;
        int height = 0;
        int width = 0; // 0: as wide as the layout makes it
        bool counter = false;
        Qt::Alignment counterAlignment = Qt::AlignBottom | Qt::AlignRight;
        QMargins counterPadding{6, 2, 6, 2};
        double counterTextSize = 12;
        double counterRadius = 8;
        double cornerRadius = 20;
        bool unavailable = false;
        QString name = QStringLiteral("Фото товара");
        std::function<void()> onTap;
    };

    MotivationImageView(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The addresses the pages show, in order.
    const QStringList& urls() const { return m_urls; }
    bool swipes() const { return m_swipes; }
    // The counter's text, empty without one.
    QString counterText() const;

protected:
    QWidget* makePicture(int index) override;
    void tapped(QPointF at) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeCounter();

    KitContext& m_kit;
    Settings m_settings;
    QStringList m_urls;
    bool m_swipes = false;
    QWidget* m_counterBox = nullptr;
    TextView* m_counter = nullptr;
};

} // namespace zanth::motivation
