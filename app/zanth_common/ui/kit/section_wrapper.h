#pragma once

#include "kit_context.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class FlatTextButton;
class TextView;

// What both section frames share: a title row with an optional show-all link, and the child.
struct SectionWrapperSettings {
    QString title;
    QWidget* child = nullptr;        // taken
    std::function<void()> onShowAll; // none: no link
    std::optional<QMargins> childPadding;
    QString linkLabel = QStringLiteral("Все");
    std::optional<int> itemCount;
    QMargins linkPadding;
};

// The base of the two section frames: builds the title row.
class SectionWrapper : public QWidget {
    Q_OBJECT
public:
    // "Все" without a count or up to 3, else the link label, a blank and the count.
    static QString linkText(const QString& linkLabel, std::optional<int> itemCount);

    TextView* titleView() const { return m_title; }
    // Null without a show-all callback.
    FlatTextButton* link() const { return m_link; }
    QWidget* child() const { return m_child; }

protected:
    SectionWrapper(KitContext& kit, const SectionWrapperSettings& settings, QWidget* parent);
    // The title and the link in a row with the padding.
    QWidget* titleRow(KitContext& kit, const SectionWrapperSettings& settings, const TextStyle& titleStyle,
                      QMargins padding);

    TextView* m_title = nullptr;
    FlatTextButton* m_link = nullptr;
    QWidget* m_child = nullptr;
};

// The section of most pages: the title at 16 px over the child.
class ZanthSectionWrapper : public SectionWrapper {
    Q_OBJECT
public:
    struct Settings : SectionWrapperSettings {
        QMargins titlePadding{24, 12, 0, 0};
        std::optional<int> titleWeight;
        std::optional<QColor> titleColour;
    };

    ZanthSectionWrapper(KitContext& kit, Settings settings, QWidget* parent = nullptr);
};

// The section of information pages: a grey title row over the child, aligned as asked.
class InfoSectionWrapper : public SectionWrapper {
    Q_OBJECT
public:
    struct Settings : SectionWrapperSettings {
        Qt::Alignment crossAxisAlignment = Qt::AlignHCenter;
    };

    InfoSectionWrapper(KitContext& kit, Settings settings, QWidget* parent = nullptr);
};

} // namespace zanth
