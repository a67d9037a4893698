#pragma once

// The look of a page: the common page style sheet and a family's own rules,
// on that page only.

#include "ResourcePaths.h"
#include "StyleLoader.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace zq {

inline void LoadPageStyles(QWidget *page, const char *familyStyleSheet)
{
    LoadWidgetStyle(page, QStringList{QString::fromLatin1(res::kOpParamStyleSheet),
                                      QString::fromLatin1(familyStyleSheet)});
}

// The parent to make a tab's page in: the tab widget's own page stack, where
// adding the tab leaves it. A page made anywhere else is moved there by
// addTab, and every widget in it takes the style sheets a second time.
inline QWidget *TabPageParent(QTabWidget *tabs)
{
    auto *stack = tabs->findChild<QStackedWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                    Qt::FindDirectChildrenOnly);
    return stack ? static_cast<QWidget *>(stack) : tabs;
}

} // namespace zq
