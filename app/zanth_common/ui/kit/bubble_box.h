#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

namespace zanth {

class BackdropBlur;
class TextView;

// A one-line frosted label over a picture (the "Обложка" mark): what lies under it blurred with
// sigma 5, in the optimized mode too, under white at 30 %, corners 8, the text cut with an ellipsis.
class BubbleBox : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        std::optional<TextStyle> textStyle; // none: the medium title style in white, spacing 0.2
        Qt::Alignment textAlignment = Qt::AlignLeft;
    };

    static constexpr double kSigma = 5;

    BubbleBox(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* label() const { return m_text; }
    BackdropBlur* backdrop() const { return m_blur; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BackdropBlur* m_blur;
    TextView* m_text;
};

} // namespace zanth
