#pragma once

#include "zanth_common/models/content/cms_base.h"

#include <QList>
#include <QString>

namespace zanth::news {

// The filter of every news search: a content filter of type news.
using CmsNewsFilter = CmsBaseFilter;

CmsNewsFilter newsFilter();
CmsNewsFilter newsSectionFilter(const QString& code);
CmsNewsFilter importantNewsFilter();
CmsNewsFilter appealsFilter();

// The feed's sections; the second flavour's two ask for the codes of the first.
enum class CmsNewsSection { zanthGO, zanthRF, veskCommon, veskUniversity };

QString sectionTitle(CmsNewsSection section);
QString sectionCode(CmsNewsSection section);
QString sectionText(CmsNewsSection section);
QList<CmsNewsSection> sectionsOf(bool vesk);

} // namespace zanth::news
