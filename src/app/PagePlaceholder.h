#pragma once

// Stands in the main window's place for a page or window that is not built
// yet: it shows the page's caption and does nothing else.

#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;

class PagePlaceholder : public QWidget
{
    Q_OBJECT
public:
    // `captions` are source texts of the "MainWindow" translation context,
    // shown translated and joined by " / ".
    explicit PagePlaceholder(std::vector<const char *> captions, QWidget *parent = nullptr);

    QString Caption() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    std::vector<const char *> captions_;
    QLabel *label_;
};
