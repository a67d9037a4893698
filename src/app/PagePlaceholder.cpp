/*
 * Shows a page's captions in one centred, bold, grey label, translated in the "MainWindow" context
 * and joined by " / ". The text is built at construction and rebuilt at each language change, so
 * Caption() returns the text in the current language.
 */
#include "PagePlaceholder.h"

#include "StyleLoader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kCaptionPointSize = 20;
constexpr char kCaptionStyle[] = "color: rgb(128, 128, 128);";
} // namespace

PagePlaceholder::PagePlaceholder(std::vector<const char *> captions, QWidget *parent)
    : QWidget(parent), captions_(std::move(captions)), label_(new QLabel(this))
{
    label_->setObjectName(QStringLiteral("PlaceholderCaption"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(zq::UiFont(kCaptionPointSize, QFont::Bold));
    label_->setStyleSheet(QString::fromLatin1(kCaptionStyle));
    auto *column = new QVBoxLayout(this);
    column->addWidget(label_);
    retranslate();
}

QString PagePlaceholder::Caption() const
{
    return label_->text();
}

void PagePlaceholder::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PagePlaceholder::retranslate()
{
    QStringList parts;
    for (const char *caption : captions_)
        parts << QCoreApplication::translate("MainWindow", caption);
    label_->setText(parts.join(QStringLiteral(" / ")));
}
