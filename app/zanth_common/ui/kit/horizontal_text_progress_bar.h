#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QWidget>

#include <functional>

namespace zanth {

class BackdropBlur;

// The reading progress over a document: a frosted panel with the pages left and the percent
// read, and a slider the reader drags to jump. It holds no values of its own: the caller passes
// them and applies the slider's changes.
class HorizontalTextProgressBar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        int pagesCount = 0;
        int currentPage = 0;
        int percent = 0; // 0..100
        QString finalText = QStringLiteral("Все прочтено");
        std::function<void(int percent)> onChanged;
    };

    static constexpr double kBlurSigma = 15;
    static constexpr QRgb kTint = kProgressStyle.readingTint;
    static constexpr QRgb kActive = kProgressStyle.readingActive;
    static constexpr int kMinHeight = 64;

    HorizontalTextProgressBar(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    void setValues(int pagesCount, int currentPage, int percent);
    const Settings& settings() const { return m_settings; }

    // "Осталось 3 страницы", the final text when nothing is left, nothing past the end.
    static QString remainingText(int pagesCount, int currentPage, const QString& finalText);
    // The slider's track in this widget's coordinates.
    QRectF trackRect() const;
    BackdropBlur* glass() const { return m_glass; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, kMinHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Face;
    friend class Face;
    void dragTo(double x);

    KitContext& m_kit;
    Settings m_settings;
    BackdropBlur* m_glass = nullptr;
    Face* m_face = nullptr;
};

} // namespace zanth
