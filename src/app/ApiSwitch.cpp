/*
 * Starts and stops the ApiHost from a checkable button, taking the port and the no-token choice
 * from the settings and the token from the user's token file. Turn is the one path to serving: the
 * button's toggle calls it, and the constructor checks the button when the saved state is on.
 * Retranslate rebuilds every text from the host's state and the last failure, and runs again when
 * the client count or the language changes.
 */
#include "ApiSwitch.h"

#include "ApiHost.h"
#include "ApiToken.h"
#include "StyleLoader.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QToolButton>

namespace zq {

namespace {

// Each call opens the settings under the same names. Turn and the constructor use the returned
// object at once and drop it.
QSettings Settings()
{
    return QSettings(QStringLiteral("LED-ZQ770"), QStringLiteral("zq770"));
}

} // namespace

ApiSwitch::ApiSwitch(ApiHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("ApiSwitch"));
    LoadWidgetStyle(this, QStringLiteral(":/res/qss/api.qss"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("ApiSwitchButton"));
    button_->setCheckable(true);
    address_ = new QLabel(this);
    address_->setObjectName(QStringLiteral("ApiAddress"));
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    copy_ = new QToolButton(this);
    copy_->setObjectName(QStringLiteral("ApiCopyToken"));
    layout->addWidget(button_);
    layout->addWidget(address_);
    layout->addWidget(copy_);
    connect(button_, &QToolButton::toggled, this, &ApiSwitch::Turn);
    connect(copy_, &QToolButton::clicked, this, &ApiSwitch::CopyToken);
    connect(&host_, &ApiHost::SigClientCountChanged, this, &ApiSwitch::Retranslate);
    Retranslate();
    // Checking the button emits toggled, which runs Turn(true), so the saved choice starts serving
    // here. This only works because the connection is already made above.
    if (Settings().value(QLatin1String(kEnabledKey), false).toBool())
        button_->setChecked(true);
}

bool ApiSwitch::IsOn() const
{
    return host_.IsServing();
}

QString ApiSwitch::AddressText() const
{
    return address_->text();
}

void ApiSwitch::Turn(bool on)
{
    // Clearing both first keeps an earlier failure or token from showing after this toggle.
    failure_.clear();
    token_.clear();
    if (on) {
        const QSettings settings = Settings();
        api::ServerOptions options;
        const uint port = settings.value(QLatin1String(kPortKey), api::kDefaultPort).toUInt();
        // A stored port above 65535 falls back to the default, so 70000 becomes api::kDefaultPort.
        options.port = port <= 0xFFFF ? quint16(port) : api::kDefaultPort;
        options.anyLocalProgramWithoutToken =
            settings.value(QLatin1String(kAnyLocalProgramKey), false).toBool();
        tokenPath_ = api::UserTokenPath();
        // The short circuit skips the token file when no token is wanted. options.token then stays
        // empty, token_ stays empty, and the label shows the warning.
        const bool haveToken = options.anyLocalProgramWithoutToken ||
                               api::ReadOrCreateTokenFile(tokenPath_, &options.token, &failure_);
        if (!haveToken || !host_.Start(options, &failure_)) {
            // Blocked, so unchecking does not run Turn(false), which would clear failure_ before
            // Retranslate shows it.
            const QSignalBlocker block(button_);
            button_->setChecked(false);
        } else {
            token_ = options.token;
        }
    } else {
        host_.Stop();
    }
    // A port that cannot be bound leaves the switch off, and off it stays.
    Settings().setValue(QLatin1String(kEnabledKey), host_.IsServing());
    Retranslate();
}

void ApiSwitch::CopyToken()
{
    if (!token_.isEmpty())
        QGuiApplication::clipboard()->setText(token_);
}

void ApiSwitch::Retranslate()
{
    button_->setText(tr("Automation API"));
    button_->setToolTip(tr("Lets button panels and show control drive the processor (on this PC only)"));
    copy_->setText(tr("Copy token"));
    copy_->setToolTip(
        tr("Copies the token that button panels and scripts need to connect (kept in %1)").arg(tokenPath_));
    // The copy button shows only while serving with a token.
    copy_->setVisible(host_.IsServing() && !token_.isEmpty());
    // A failure is shown in place of the address until the next toggle clears it.
    if (!failure_.isEmpty())
        address_->setText(tr("Not serving: %1").arg(failure_));
    else if (host_.IsServing() && token_.isEmpty())
        address_->setText(tr("%1 · %n client(s) · no token: any program or user of this PC may drive the "
                             "processors",
                             nullptr, host_.ClientCount())
                              .arg(host_.Address()));
    else if (host_.IsServing())
        address_->setText(tr("%1 · %n client(s)", nullptr, host_.ClientCount()).arg(host_.Address()));
    else
        address_->setText(tr("Off"));
}

// A language change rebuilds the texts with the newly installed translator.
void ApiSwitch::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

} // namespace zq
