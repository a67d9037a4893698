#include "ApiSwitch.h"

#include "ApiHost.h"
#include "StyleLoader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QToolButton>

namespace zq {

namespace {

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
    layout->addWidget(button_);
    layout->addWidget(address_);
    connect(button_, &QToolButton::toggled, this, &ApiSwitch::Turn);
    connect(&host_, &ApiHost::SigClientCountChanged, this, &ApiSwitch::Retranslate);
    Retranslate();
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
    failure_.clear();
    if (on) {
        api::ServerOptions options;
        options.port = quint16(Settings().value(QLatin1String(kPortKey), api::kDefaultPort).toUInt());
        if (!host_.Start(options, &failure_)) {
            const QSignalBlocker block(button_);
            button_->setChecked(false);
        }
    } else {
        host_.Stop();
    }
    // A port that cannot be bound leaves the switch off, and off it stays.
    Settings().setValue(QLatin1String(kEnabledKey), host_.IsServing());
    Retranslate();
}

void ApiSwitch::Retranslate()
{
    button_->setText(tr("Automation API"));
    button_->setToolTip(tr("Lets button panels and show control drive the processor (on this PC only)"));
    if (!failure_.isEmpty())
        address_->setText(tr("Not serving: %1").arg(failure_));
    else if (host_.IsServing())
        address_->setText(tr("%1 · %n client(s)", nullptr, host_.ClientCount()).arg(host_.Address()));
    else
        address_->setText(tr("Off"));
}

void ApiSwitch::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

} // namespace zq
