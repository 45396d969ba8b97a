#pragma once

#include "kit_context.h"

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace zanth {

class TextView;
class UIImageView;

// Nothing found: a picture, an optional title and description, and an optional action, centred.
// While the on-screen keyboard is open a large picture shrinks by 1.6 (over 200 ms).
class ZanthEmptyResult : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString picture = QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png");
        std::optional<QString> title;
        std::optional<QString> description;
        bool largePicture = true;
        int topGap = 24;
        int bottomGap = 0;
        QWidget* action = nullptr; // taken
        std::optional<QString> semanticLabel;
    };

    static constexpr QSizeF largeSize{182, 203};
    static constexpr QSizeF smallSize{60, 100};
    static constexpr double keyboardShrink = 1.6;
    static constexpr int resizeMs = 200;

    ZanthEmptyResult(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // Follows the kit's keyboard insets; a change resizes the picture.
    void setKeyboardVisible(bool visible);
    bool keyboardVisible() const { return m_keyboard; }
    // The picture's size now and where it is heading.
    QSizeF pictureSize() const { return m_size; }
    QSizeF targetPictureSize() const;
    UIImageView* picture() const { return m_picture; }
    TextView* titleView() const { return m_title; }
    TextView* descriptionView() const { return m_description; }

private:
    void applySize();

    KitContext& m_kit;
    Settings m_settings;
    bool m_keyboard = false;
    QSizeF m_size;
    UIImageView* m_picture = nullptr;
    TextView* m_title = nullptr;
    TextView* m_description = nullptr;
    QVariantAnimation m_resize;
};

} // namespace zanth
