#pragma once

#include "kit_context.h"

#include <QWidget>

namespace zanth {

class UIImageView;

// The desktop sign-in layout: the illustration fills the left half, the page the right half.
class LeftIllustrationWrap : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kIllustration =
        "packages/zanth_common/assets/images/desktop/login_illustration2.jpg";

    // Takes the page.
    LeftIllustrationWrap(KitContext& kit, QWidget* page, QWidget* parent = nullptr);

    UIImageView* illustration() const { return m_illustration; }
    QWidget* page() const { return m_page; }

private:
    UIImageView* m_illustration = nullptr;
    QWidget* m_page = nullptr;
};

} // namespace zanth
