/*
 * Builds the bullet rows that stand for fixed resources of the corporate portals. Each concrete
 * class only fills a PortalResource and hands it to ZanthPortalLink, which shows the row text and,
 * on a tap, passes the rest to the modal service's sheet. Addresses are joined from the portal
 * settings of the kit while the row is being built, so a row keeps the address it was built with.
 * The modal service, in contrast, is looked up at each tap.
 */
#include "zanth_portal_links.h"

#include "zanth_kit_hooks.h"

#include <QPointer>

namespace zanth {

namespace {

// The new employee's page of the intranet, shared by two rows.
const QString& portalNewEmployeePath() {
    // Built on the first call and kept for the life of the program, which is why a reference can
    // be returned.
    static const QString path = QStringLiteral("/career/new/Pages/Новому-работнику.aspx");
    return path;
}

// The path is appended as it stands, with no separator added and nothing encoded, so it must bring
// its own leading slash. Without a path the result is the portal's root address.
QString intranet(KitContext& kit, const QString& path = {}) {
    return kit_hooks::portals(kit).intranetPortal + path;
}

// Joins in the same way as intranet(), but on the learning portal's base, and the path has no
// default here.
QString learning(KitContext& kit, const QString& path) {
    return kit_hooks::portals(kit).learningPortal + path;
}

} // namespace

// The base class is initialised before m_resource, so rowText is read before the resource is moved
// from. The base gets no callback at first, since the real one needs the finished row and its
// resource.
ZanthPortalLink::ZanthPortalLink(KitContext& kit, PortalResource resource, bool inert, QWidget* parent)
    : ZanthPointedLinkListItem(kit, resource.rowText, nullptr, parent), m_resource(std::move(resource)) {
    // Leaving here keeps the callback empty: the cursor stays as it was, mouse presses are ignored
    // and the key press is empty.
    if (inert)
        return;
    // The callback is copied before it runs, so a copy can outlive the row. The guarded pointer
    // then reads null and the tap does nothing, where a plain this would dangle. The kit is held
    // by reference and has to outlive the callback.
    QPointer<ZanthPortalLink> self(this);
    setOnTap([&kit, self] {
        // Looked up at the tap, so the row can be built before the hooks or their modal service
        // exist. While either is absent the tap has no effect.
        const ZanthKitHooks* hooks = ZanthKitHooks::of(kit);
        if (!self || !hooks || !hooks->modalService())
            return;
        const PortalResource& r = self->m_resource;
        // The sheet takes description, address, title, which is not the order of the fields in
        // PortalResource. All three are strings, so a swapped pair would still compile.
        hooks->modalService()->showModalBottomSheetCopyToClipboard(self, r.description, r.address, r.title);
    });
}

// The braces fill PortalResource by position: row text, title, description, address. All four are
// QString, so reordering the struct's fields would misplace the texts in every class below without
// a compile error. No path is given, so the address is the portal's root.
ZanthCorpPortalLink::ZanthCorpPortalLink(KitContext& kit, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {QStringLiteral("корпоративный портал"), QStringLiteral("Корпоративный портал"),
           QStringLiteral("Сайт для сотрудников, где можно следить за жизнью компании, находить "
                          "информацию о подразделениях, просматривать новости и узнавать о текущих "
                          "проектах."),
           intranet(kit)},
          false, parent) {}

ZanthLearningPortalLink::ZanthLearningPortalLink(KitContext& kit, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {QStringLiteral("учебный портал"), QStringLiteral("Учебный портал"),
           QStringLiteral("Сайт для сотрудников, где собрана обучающая литература, курсы, видео и "
                          "статьи."),
           learning(kit, QStringLiteral("/_wt/default"))},
          false, parent) {}

// The spaces in the path are already written as %20, since intranet() encodes nothing.
ZanthPhoneBookLink::ZanthPhoneBookLink(KitContext& kit, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {QStringLiteral("телефонный справочник"), QStringLiteral("Телефонный справочник"),
           QStringLiteral("Телефонный справочник — ресурс, где представлены контакты всех сотрудников "
                          "компании."),
           intranet(kit, QStringLiteral("/Style%20Library/Phones/phones.aspx"))},
          false, parent) {}

// The caller words the row to suit its page, while the sheet's title stays fixed.
ZanthLearningMapLink::ZanthLearningMapLink(KitContext& kit, const QString& text, QWidget* parent)
    : ZanthPortalLink(kit,
                      {text, QStringLiteral("Карта обучения"),
                       QStringLiteral("Ресурс для сотрудников компании, позволяющий им получить обучающую "
                                      "литературу, курсы, статьи."),
                       learning(kit, QStringLiteral("/view_doc.html?mode=doc&doc_id=6651870732858762745"))},
                      false, parent) {}

// Leads to the same address as ZanthNewHomiesLink; only the title and the description tell the two
// sheets apart.
ZanthWorkPlanLink::ZanthWorkPlanLink(KitContext& kit, const QString& text, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {text, QStringLiteral("Индивидуальный план работы"),
           QStringLiteral("Раздел Корпоративного портала «Новому работнику» — ресурс, с помощью которого "
                          "сотрудники могут следить за памятками для нового сотрудника для более "
                          "плавного погружения в рабочий процесс, а также шаблон по созданию "
                          "«Индивидуального плана работы»."),
           intranet(kit, portalNewEmployeePath())},
          false, parent) {}

// The one text serves as both row and title, so it has to read well as a heading too.
ZanthNewHomiesLink::ZanthNewHomiesLink(KitContext& kit, const QString& text, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {text, text,
           QStringLiteral("Раздел Корпоративного портала «Новому работнику» — ресурс, с помощью которого "
                          "сотрудники могут следить за памятками для нового сотрудника для более "
                          "плавного погружения в рабочий процесс, а также инструкции по пользованию "
                          "Dazez Notes."),
           intranet(kit, portalNewEmployeePath())},
          false, parent) {}

// The row text is in the prepositional case, to continue a sentence, and the title is in the
// nominative, so neither can be derived from the other by changing the first letter.
ZanthCORONASafeLink::ZanthCORONASafeLink(KitContext& kit, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {QStringLiteral("действиях по минимизации распространения коронавирусной инфекции"),
           QStringLiteral("Действия по минимизации распространения коронавирусной инфекции"),
           QStringLiteral("Раздел Корпоративного портала «Коронавирус штаб» — ресурс, где можно следить "
                          "за оперативными данными по вопросам профилактики коронавирусной инфекции."),
           intranet(kit, QStringLiteral("/news/coronavirus/Pages/default.aspx"))},
          false, parent) {}

ZanthSSPRFLink::ZanthSSPRFLink(KitContext& kit, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {QStringLiteral("положение о ССП/РФ"), QStringLiteral("Положение о ССП/РФ"),
           QStringLiteral("Корпоративный портал — ресурс, с помощью которого сотрудники могут следить за "
                          "жизнью Компании, просматривать актуальные положения о подразделениях и "
                          "типовые должностные инструкции."),
           intranet(kit, QStringLiteral("/DocLib/Forms/AllItems.aspx"))},
          false, parent) {}

ZanthBrandBookLink::ZanthBrandBookLink(KitContext& kit, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {QStringLiteral("брендбук компании"), QStringLiteral("Брендбук компании"),
           QStringLiteral("Документ для сотрудников компании, где можно ознакомиться с корпоративным "
                          "стилем оформления документов."),
           intranet(kit, QStringLiteral("/Pages/Стандарты-фирменного-стиля.aspx"))},
          false, parent) {}

// The service desk has a complete address of its own, so no path is joined. Whether the row is
// inert is decided once, here; a later change of user does not alter a row that already exists.
ZanthTechSupportLink::ZanthTechSupportLink(KitContext& kit, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {QStringLiteral("служба технической поддержки"), QStringLiteral("Служба технической поддержки"),
           QStringLiteral("Сервис, который помогает сотрудникам компании решать технические проблемы, "
                          "связанные с работой внутренних систем."),
           kit_hooks::portals(kit).serviceDesk},
          kit_hooks::isMarketPlaceUser(kit), parent) {}

// The page name in the path is Cyrillic and reaches the sheet unencoded, just as it is written
// here.
ZanthCorpUniversityLink::ZanthCorpUniversityLink(KitContext& kit, QWidget* parent)
    : ZanthPortalLink(
          kit,
          {QStringLiteral("корпоративный университет"), QStringLiteral("Корпоративный университет"),
           QStringLiteral("Ресурс для сотрудников, где можно посмотреть обучающие вебинары по управлению "
                          "проектами, финансам, разработке и дизайну; записаться на курсы от партнёров "
                          "компании, воспользоваться электронной библиотекой."),
           intranet(kit, QStringLiteral("/corp_university/uni/Pages/О-Корпоративном-университете.aspx"))},
          false, parent) {}

} // namespace zanth
