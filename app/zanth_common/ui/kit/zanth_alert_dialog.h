#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/utils/screen_hooks.h"

#include <QMargins>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zanth {

class TextView;
class UIImageView;
class ZanthCloseCircleButton;

using helpers::AlertFormat;
using helpers::AlertLevel;

// Replaces the level's picture of an alert dialog.
struct ZanthAlertDialogCustomImage {
    QString assetPath;
    std::optional<QSizeF> size;  // none: 100 by 100
    std::optional<bool> rounded; // none counts as rounded
};

// The design system's modal dialog card: the level's picture, a title, a description, optional
// extras and the buttons of its format. At most maxWidth wide (the window less 48 otherwise); its
// content scrolls when the window is too low. Buttons without an action close the layer holding
// the dialog. It takes the focus when shown; Escape runs the close action and is then consumed, so
// that nothing beneath closes as well; without a close action the key goes on to the layer.
class ZanthAlertDialog : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        AlertLevel level = AlertLevel::info;
        AlertFormat format = AlertFormat::singleButton;
        std::optional<QString> description;
        QWidget* copyButton = nullptr; // taken; above the buttons
        Qt::Alignment descriptionAlignment = Qt::AlignHCenter;
        std::optional<QString> alertMessage;
        // Over the whole window under the card (a picture of confetti, say), above the blur.
        std::optional<Decoration> backdropDecoration;
        // An asset over the backdrop, fitted into the window at its top centre.
        QString backdropPicture;
        QString confirmText;
        std::optional<QString> cancelText;
        std::function<void()> onConfirm;
        std::function<void()> onCancel;
        std::function<void()> onClose;
        std::optional<ZanthAlertDialogCustomImage> customImage;
        double buttonHorizontalPadding = 32;
        double buttonVerticalPadding = 12;
        QMargins titlePadding{0, 20, 0, 16};
        QMargins contentPadding{32, 32, 32, 32};
        int descriptionSpacing = 36;
        int bottomSpacing = 24;
        std::optional<double> buttonMinWidth;
        std::optional<TextStyle> descriptionStyle; // none: large body at 16 px in the secondary grey
        std::optional<TextStyle> alertMessageStyle;
        bool showCloseButton = true;
        // Escape runs onClose (the close cross's handler); off, Escape leaves the dialog alone.
        bool closeOnEscape = true;
        // A tap outside the dialog closes it without a value.
        bool barrierDismissible = true;
        std::optional<TextStyle> titleStyle; // none: the small headline
        QWidget* customButtons = nullptr;    // taken; the buttons of the custom format
        int maxWidth = 640;
        bool hideImage = false;
        QWidget* extraContent = nullptr; // taken; between the picture and the title
    };

    static constexpr int kWindowMargin = 48;
    static constexpr int kCloseInset = 20;
    static constexpr int kRadius = 16;

    ZanthAlertDialog(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The level's picture.
    static QString levelPicture(AlertLevel level);
    // The card's width in a window of the given width.
    int cardWidth(int windowWidth) const;

    const Settings& settings() const { return m_settings; }
    UIImageView* picture() const { return m_picture; }
    TextView* titleView() const { return m_title; }
    TextView* descriptionView() const { return m_description; }
    ZanthCloseCircleButton* closeButton() const { return m_close; }
    QScrollArea* scrollArea() const { return m_scroll; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildButtons(QVBoxLayout* column);
    void closeTapped();
    void popSelf();

    KitContext& m_kit;
    Settings m_settings;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    UIImageView* m_picture = nullptr;
    TextView* m_title = nullptr;
    TextView* m_description = nullptr;
    ZanthCloseCircleButton* m_close = nullptr;
};

} // namespace zanth
