#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace zanth {

class TextView;
class ZanthListTile;

struct ZanthHowToStepsItem {
    QString title;
    QString description;
};

// A numbered how-to: the title, then numbered circles joined by lines beside the steps' rows.
class ZanthHowToSteps : public QWidget {
    Q_OBJECT
public:
    ZanthHowToSteps(KitContext& kit, const QString& title, const QList<ZanthHowToStepsItem>& steps,
                    QWidget* parent = nullptr);

    // Whether the text takes one line at the screen width less the indent: laid out once on one
    // line and once on at most two, it fits when the second is no taller. Without options the
    // indent is 100 and the style the small headline style.
    static bool isOneLineHeader5Title(const ZanthTheme& theme, double screenWidth, const QString& text,
                                      std::optional<double> textIndent = {},
                                      std::optional<TextStyle> textStyle = {});

    TextView* titleView() const { return m_title; }
    const QList<ZanthListTile*>& stepRows() const { return m_rows; }
    // The column of circles and lines.
    QWidget* numbers() const { return m_numbers; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Each row's bottom padding follows whether its description fits on one line.
    void fitPadding();

    const ZanthTheme* m_theme = nullptr;
    TextStyle m_oneLineStyle;
    QStringList m_descriptions;
    double m_fittedWidth = -1;
    TextView* m_title = nullptr;
    QWidget* m_numbers = nullptr;
    QList<ZanthListTile*> m_rows;
};

} // namespace zanth
