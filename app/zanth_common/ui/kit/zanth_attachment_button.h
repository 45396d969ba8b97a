#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class InkSurface;
class TextView;

// One attachment of a news or activity page: the clip glyph and the file name in green on a
// rounded background, with 4 free below.
class ZanthAttachmentButton : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t attachmentGlyph = 59566;

    ZanthAttachmentButton(KitContext& kit, const QString& fileName, std::function<void()> onTap,
                          const QColor& background, QWidget* parent = nullptr);

    InkSurface* surface() const { return m_surface; }
    TextView* name() const { return m_name; }

private:
    InkSurface* m_surface = nullptr;
    TextView* m_name = nullptr;
};

} // namespace zanth
