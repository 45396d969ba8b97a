#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class TextView;

// The band laid over the bottom of a cut text: a fade into the background, then the green
// "ЧИТАТЬ ПОЛНЫЙ ТЕКСТ" button with a chevron under it. It is the read-more block's button part;
// that block lives above the kit and names it ZanthReadMore::ButtonText.
class ZanthReadMoreButtonText : public QWidget {
    Q_OBJECT
public:
    static constexpr int fadeHeight = 100;
    static constexpr char32_t chevronGlyph = 59412;

    ZanthReadMoreButtonText(KitContext& kit, std::function<void()> onPress,
                            std::optional<QColor> background = std::nullopt, QWidget* parent = nullptr);

    static QString caption();
    QColor background() const;
    InkSurface* button() const { return m_button; }
    TextView* captionView() const { return m_caption; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    std::optional<QColor> m_background;
    InkSurface* m_button = nullptr;
    TextView* m_caption = nullptr;
};

} // namespace zanth
