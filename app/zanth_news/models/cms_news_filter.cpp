/*
 * Makes ready filters for news searches and names the news sections. The filters build on one
 * another: newsFilter sets the content type, and the others add a section or the importance flag
 * to its result. The section functions map an enum value to a title, a code or its name as text,
 * and return an empty QString for a value outside the enum.
 */
#include "cms_news_filter.h"

namespace zanth::news {

CmsNewsFilter newsFilter() {
    CmsNewsFilter filter;
    filter.type = CmsContentType::news;
    return filter;
}

CmsNewsFilter newsSectionFilter(const QString& code) {
    CmsNewsFilter filter = newsFilter();
    filter.section = code;
    return filter;
}

CmsNewsFilter importantNewsFilter() {
    CmsNewsFilter filter = newsFilter();
    filter.isImportant = true;
    return filter;
}

CmsNewsFilter appealsFilter() {
    return newsSectionFilter(QStringLiteral("От первого лица"));
}

QString sectionTitle(CmsNewsSection section) {
    switch (section) {
    case CmsNewsSection::zanthGO:
        return QStringLiteral("ГО");
    case CmsNewsSection::zanthRF:
        return QStringLiteral("РФ");
    case CmsNewsSection::veskCommon:
        return QStringLiteral("Общие");
    case CmsNewsSection::veskUniversity:
        return QStringLiteral("ВУЗ");
    }
    return QString();
}

// Two sections share each code while their titles differ: veskUniversity is titled "ВУЗ" but has
// the code "РФ", the same as zanthRF. A code therefore cannot be turned back into a single
// section.
QString sectionCode(CmsNewsSection section) {
    switch (section) {
    case CmsNewsSection::zanthGO:
    case CmsNewsSection::veskCommon:
        return QStringLiteral("ГО");
    case CmsNewsSection::zanthRF:
    case CmsNewsSection::veskUniversity:
        return QStringLiteral("РФ");
    }
    return QString();
}

QString sectionText(CmsNewsSection section) {
    switch (section) {
    case CmsNewsSection::zanthGO:
        return QStringLiteral("CmsNewsSection.zanthGO");
    case CmsNewsSection::zanthRF:
        return QStringLiteral("CmsNewsSection.zanthRF");
    case CmsNewsSection::veskCommon:
        return QStringLiteral("CmsNewsSection.veskCommon");
    case CmsNewsSection::veskUniversity:
        return QStringLiteral("CmsNewsSection.veskUniversity");
    }
    return QString();
}

// Either list holds one section of each code, the one with "ГО" first.
QList<CmsNewsSection> sectionsOf(bool vesk) {
    if (vesk)
        return {CmsNewsSection::veskCommon, CmsNewsSection::veskUniversity};
    return {CmsNewsSection::zanthGO, CmsNewsSection::zanthRF};
}

} // namespace zanth::news
