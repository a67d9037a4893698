#pragma once

// The look of a page: the common page style sheet and a family's own rules,
// on that page only.

#include "ResourcePaths.h"
#include "StyleLoader.h"

#include <QWidget>

namespace zq {

inline void LoadPageStyles(QWidget *page, const char *familyStyleSheet)
{
    LoadWidgetStyle(page, QStringList{QString::fromLatin1(res::kOpParamStyleSheet),
                                      QString::fromLatin1(familyStyleSheet)});
}

} // namespace zq
