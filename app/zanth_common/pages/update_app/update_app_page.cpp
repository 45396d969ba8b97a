/*
 * Shows a full-window notice as two layers over a painted gradient. The constructor builds an
 * optional picture and a column of centred texts, resizeEvent stretches both over the whole page,
 * and paintEvent draws the gradient beneath them from the current theme. There is no control here
 * and no signal to the outside.
 */
#include "update_app_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/services_styles.h"

#include <QFile>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

// m_picture stays null when the resource is absent, so code that uses it has to check first; the
// column and its texts are created in either case.
UpdateAppPage::UpdateAppPage(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("UpdateAppPage"));
    // A picture not drawn yet leaves the wash alone rather than a placeholder box.
    if (QFile::exists(QStringLiteral(":/") + QString::fromLatin1(kPicture))) {
        UIImageView::Settings picture;
        picture.source = QString::fromLatin1(kPicture);
        picture.fit = BoxFit::fitWidth;
        picture.alignment = Qt::AlignCenter;
        m_picture = new UIImageView(kit, picture, this);
        // Mouse events go past the picture to the page itself, as if it were part of the
        // background.
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_column = new QWidget(this);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(24, 24, 24, 0);
    column->setSpacing(0);
    const TextStyle body = kit.theme().text(TextRole::bodyLarge);
    m_title = new TextView(QStringLiteral("Текущая версия приложения устарела"),
                           body.withSize(16).withLineHeight(1.5).withWeight(500), m_column);
    m_title->setObjectName(QStringLiteral("UpdateAppPageTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setSoftWrap(true);
    column->addWidget(m_title);
    column->addSpacing(8);
    m_text = new TextView(
        QStringLiteral(
            "Обновите приложение до последней версии и вам станут доступны все наши новые функции"),
        body, m_column);
    m_text->setObjectName(QStringLiteral("UpdateAppPageText"));
    m_text->setAlignment(Qt::AlignHCenter);
    m_text->setSoftWrap(true);
    column->addWidget(m_text);
    // The stretch takes the spare height and holds the texts at the top, while the 80 below it
    // stays reserved even in a low window.
    column->addStretch(1);
    column->addSpacing(80);
    // Read out as one notice; nothing on it takes the focus.
    setAccessibleName(m_title->text());
    setAccessibleDescription(m_text->text());
    // A repaint is enough for the gradient, since paintEvent picks its colours anew each time.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void UpdateAppPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_kit.theme();
    Decoration wash;
    wash.gradient = Gradient::vertical(qcolor(theme.pick(kUpdateAppPageStyle.washTop)),
                                       qcolor(theme.pick(kUpdateAppPageStyle.washBottom)));
    decoration::paint(painter, QRectF(rect()), wash);
}

void UpdateAppPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_picture)
        m_picture->setGeometry(rect());
    // The picture and the column share the same rectangle, so stacking alone decides which is
    // seen; raising the column keeps the texts above the picture.
    m_column->setGeometry(rect());
    m_column->raise();
}

} // namespace zanth
