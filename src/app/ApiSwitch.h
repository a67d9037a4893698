#pragma once

// The status bar's entry for the automation API: a switch that serves it on
// loopback or stops it, and the address clients connect to. Off until the
// operator turns it on; the choice is kept for the next start.

#include <QWidget>

class QLabel;
class QToolButton;

namespace zq {

class ApiHost;

class ApiSwitch : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kEnabledKey[] = "AutomationApi/Enabled";
    static constexpr char kPortKey[] = "AutomationApi/Port";

    // Serves at once when the settings say the operator left it on.
    explicit ApiSwitch(ApiHost &host, QWidget *parent = nullptr);

    bool IsOn() const;
    QString AddressText() const;
    QToolButton *Button() const { return button_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void Turn(bool on);
    void Retranslate();

    ApiHost &host_;
    QToolButton *button_ = nullptr;
    QLabel *address_ = nullptr;
    QString failure_;
};

} // namespace zq
