/*
 * Lays out a column with a swiper on top and, below it, either the user's avatar, full name and QR
 * code or a failure notice. The constructor makes that choice once, from the user and text it is
 * given, and nothing here updates the sheet later. The member that showsCode() tests is set on the
 * successful path alone. A file-local widget paints the code from its own copy of the module
 * matrix.
 */
#include "contact_qr_sheet.h"

#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

// Square modules in the text colour on a transparent ground.
class VCardCode : public QWidget {
public:
    VCardCode(KitContext& kit, messenger::QrMatrix matrix, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_matrix(std::move(matrix)) {
        setObjectName(QStringLiteral("@idContactQr"));
        setAccessibleName(QStringLiteral("QR-код электронной визитки"));
        setFixedSize(ContactQrSheet::kSide, ContactQrSheet::kSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor ink = qcolor(m_kit.theme().colors().bodyText);
        const int size = m_matrix.size;
        // Whole pixels per module keep the squares equal and leave no seams between them; the
        // remainder becomes a border. With 57 modules, 180 / 57 gives 3 pixels each, 171 in all,
        // and an offset of (180 - 171) / 2 = 4.
        const int module = std::max(1, ContactQrSheet::kSide / size);
        const int offset = (ContactQrSheet::kSide - module * size) / 2;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (m_matrix.dark(x, y))
                    painter.fillRect(offset + x * module, offset + y * module, module, module, ink);
    }

private:
    KitContext& m_kit;
    messenger::QrMatrix m_matrix;
};

} // namespace

ContactQrSheet::ContactQrSheet(KitContext& kit, const std::optional<ZanthUser>& user, const QString& vCard,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ContactQrSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 40);
    column->setSpacing(16);
    column->addWidget(new BottomSheetSwiper(kit), 0, Qt::AlignHCenter);
    // Encoding is tried only with both a user and a non-empty text. A missing user, an empty text
    // and a failed encoding all end as an empty optional, so the one check below covers the three
    // cases. L is the lowest correction level of QR and leaves the most room for data.
    const std::optional<messenger::QrMatrix> matrix =
        user && !vCard.isEmpty() ? messenger::encodeQr(vCard, messenger::QrErrorCorrection::L) : std::nullopt;
    if (!matrix) {
        ZanthEmptyResult::Settings empty;
        empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
        empty.title = QStringLiteral("Что-то пошло не так, не удалось загрузить QR-код");
        empty.semanticLabel = *empty.title;
        column->addWidget(new ZanthEmptyResult(kit, empty, this));
        return;
    }
    // Dereferencing the user is valid here, since a matrix exists only if the user does.
    column->addWidget(Avatar::user(kit, *user, 64, std::nullopt, this), 0, Qt::AlignHCenter);
    auto* name = new TextView(user->fullName(), kit.theme().text(TextRole::titleLarge), this);
    name->setObjectName(QStringLiteral("ContactQrName"));
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    m_code = new VCardCode(kit, *matrix, this);
    column->addWidget(m_code, 0, Qt::AlignHCenter);
}

} // namespace zanth::profile
