#include "PanelTitleBar.h"

#include "StyleLoader.h"
#include "TitleBar.h"

#include <QColor>
#include <QLayout>
#include <QWidget>

TitleBar *AddPanelTitleBar(QWidget *dialog)
{
    // The style sheet's ground is painted only for widgets that ask for it.
    dialog->setAttribute(Qt::WA_StyledBackground);
    auto *bar = new TitleBar(dialog);
    // The bar lies over the form's top margin; in the form's column its
    // captions would set the dialog's width.
    if (dialog->layout())
        dialog->layout()->removeWidget(bar);
    dialog->setFont(zq::UiFont(12, 80));
    bar->SetButtonMode(TitleBar::RemoveMinimize);
    bar->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    QColor clear = zq::PaletteColor(QStringLiteral("bar"));
    clear.setAlpha(0);
    bar->SetBarColor(clear);
    bar->SetMovable(false);
    return bar;
}
