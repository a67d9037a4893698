#pragma once

// The status bar's entry for the automation API: a switch that serves it on
// loopback or stops it, the address clients connect to and a button that
// copies the token they answer with. Off until the operator turns it on; the
// choice is kept for the next start. The token is made at the first switch-on
// and kept in a file of the user's own (UserTokenPath()); serving without
// one is only ever the operator's own choice in the settings, and the switch
// then says what that allows.

#include <QString>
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
    // No control sets it: the operator writes it into the settings.
    static constexpr char kAnyLocalProgramKey[] = "AutomationApi/AllowAnyLocalProgramWithoutToken";

    // Serves at once when the settings say the operator left it on.
    explicit ApiSwitch(ApiHost &host, QWidget *parent = nullptr);

    bool IsOn() const;
    QString AddressText() const;
    QToolButton *Button() const { return button_; }
    QToolButton *CopyTokenButton() const { return copy_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void Turn(bool on);
    void CopyToken();
    void Retranslate();

    ApiHost &host_;
    QToolButton *button_ = nullptr;
    QLabel *address_ = nullptr;
    QToolButton *copy_ = nullptr;
    QString failure_;
    QString token_; // empty while off, or serving without one
    QString tokenPath_;
};

} // namespace zq
