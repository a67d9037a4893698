// The destination browser on the offscreen platform, driven through the
// signals of MiddleHandler as its reply decoding would emit them. The sender
// thread is stopped, so the frames the browser queues stay in the rings and
// are read from there; the search reaches the network only through recording
// hooks, so nothing is bound or broadcast.

#include "CommandCatalogue.h"
#include "CoreNetWorkUDP.h"
#include "CustomMsgBox.h"
#include "DestinationDlg.h"
#include "DestinationGroups.h"
#include "EditPath.h"
#include "MachineCell.h"
#include "MachinePageDlg.h"
#include "MiddleHandler.h"
#include "ProgressWithTimeout.h"
#include "QueuedFrames.h"
#include "StyleLoader.h"
#include "TestCore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <array>
#include <functional>

namespace {

constexpr quint16 kOpInquire = 0x0600;
constexpr quint16 kOpTimeSync = 0x001F;
constexpr quint16 kOpHostIp = 0x0401;

// The PC address the search hooks report after init. It is the only local address then, so a
// discovery request carries the octets 192, 168, 1, 7.
const QString kPc = QStringLiteral("192.168.1.7");

// One frame taken from the send rings: "opcode@address", e.g. "0600@192.168.1.5".
struct Frame {
    quint16 opcode = 0;
    QString address;
    // The kParamSize parameter bytes that follow the opcode, kept so tests can check what a frame
    // names, for example the host address.
    QByteArray params;
    // %04x writes lowercase hex padded to four digits, so opcode 0x001F reads "001f".
    QString Text() const { return QString::asprintf("%04x@", opcode) + address; }
};

// Takes every queued frame out of the rings, acknowledging each in turn.
QVector<Frame> Drain()
{
    // With the sender thread stopped, this Poll loop is the only consumer of the rings reached
    // through the handler singleton.
    zq::SendRings &rings = zq::CoreTestAccess::Rings(*MiddleHandler::GetInstance());
    QVector<Frame> frames;
    // The guard of 100 ends the loop even if Poll kept reporting Send.
    for (int guard = 0; guard < 100; ++guard) {
        zq::SendRings::Outgoing out;
        // Any result other than Send, such as nothing due, ends the drain.
        if (rings.Poll(zq::SendRings::Clock::now(), &out) != zq::SendRings::PollResult::Send)
            break;
        const auto *p = reinterpret_cast<const quint8 *>(out.frame.constData());
        Frame f;
        // The opcode is read little-endian from bytes 4 and 5. The parameters start at byte 6.
        f.opcode = zq::ReadLe16(p + 4);
        f.address = out.address;
        f.params = out.frame.mid(6, zq::kParamSize);
        frames.append(f);
        // Acknowledges with the opcode and the frame's final byte, so the loop can move past this
        // frame to the next one.
        rings.Acknowledge(f.opcode, p[out.frame.size() - 1]);
    }
    return frames;
}

QStringList Texts(const QVector<Frame> &frames)
{
    QStringList out;
    for (const Frame &f : frames)
        out << f.Text();
    return out;
}

// Lists every visible CustomMsgBox. Tests use its size to tell whether the browser asked a
// question.
QList<CustomMsgBox *> OpenBoxes()
{
    QList<CustomMsgBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<CustomMsgBox *>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// Each value is cut to one byte. For example, {192, 168, 1, 7} gives the four bytes C0 A8 01 07,
// comparable with the discovery hook's octets.
QByteArray Octets(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(quint8(v)));
    return out;
}

// A tile as "name/ip/s" (selected) or "name/ip/-", built or not.
QStringList Tiles(const MachinePageDlg *page)
{
    // Reads the page's tile model, not its widgets, so it also works on pages whose cells have not
    // been built.
    QStringList out;
    for (const zq::MachineTile &tile : page->Tiles())
        out << QStringLiteral("%1/%2/%3").arg(tile.name, tile.ip, tile.selected ? "s" : "-");
    return out;
}

} // namespace

// Built around one zq::Core shared by every test function. init() and cleanup() reset the machine
// list, the rings, the groups and the browser between tests.
class TestDestinationDlg : public QObject
{
    Q_OBJECT
public:
    explicit TestDestinationDlg(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    // The handler singleton is fetched once, and the application style is loaded so the widgets
    // are laid out as in the application.
    void initTestCase();
    void init();
    void cleanup();
    void addressConflictIsTheOperatorsToDecide();

    void pagesAndTabs();
    void searchTriesEachLocalAddressForFourSeconds();
    void firstAnswerEndsTheSearch();
    void noLocalAddressNoSearch();
    void firstAnswerBecomesCurrentAndIsReadBack();
    void furtherAnswers_data();
    void furtherAnswers();
    void choosingAProcessor_data();
    void choosingAProcessor();
    void searchWhileAskingChoosesNothing();
    void heartbeatsKeepTheTilesOnLine();
    void readbackTimesOutWithItsMessage();
    void destinationGroups_data();
    void destinationGroups();
    void checkedProcessorThatMovesIsTakenAtItsNewAddress();
    void tilesBehaveAlikeShownOrNot_data();
    void tilesBehaveAlikeShownOrNot();
    void pagesBuildTheirTilesWhenFirstShown();
    void tilesWithoutWidgetsGoOffLineOnTheirOwnTimer();
    void screenshot();

private:
    // A processor answering discovery: its entry in the machine list (the
    // decoder's part) and the signal. `mac` is the last MAC byte.
    void Answer(const QString &ip, int mac, const QString &ethIp = QString());
    // Appends a video board entry (IsEthBoard set) without emitting any signal, as the decoder's
    // entry alone.
    void AddBoardEntry(const QString &ip, int mac);
    // Searches from kPc until the discovery request has gone out.
    void Searched();
    // Returns the cell showing `ip` on that page, or null if there is none.
    MachineCell *Cell(int page, const QString &ip) const;
    // Answers the next message box that opens: clicks `button`, or closes the
    // box for NoButton. `meanwhile` runs first, while the box is open.
    void AnswerNextBox(QMessageBox::StandardButton button, std::function<void()> meanwhile = {});

    // binds_/bindTimes_ and discoveries_/discoveryTimes_ are parallel lists filled by the search
    // hooks. Their times are milliseconds on clock_.
    MiddleHandler *handler_ = nullptr;
    DestinationDlg *dlg_ = nullptr;
    QStringList localAddresses_;
    QStringList binds_;
    QList<QByteArray> discoveries_;
    QList<qint64> bindTimes_;
    QList<qint64> discoveryTimes_;
    QElapsedTimer clock_;
    // Title, text and button check of the last box AnswerNextBox answered, captured before the box
    // goes away.
    QString boxTitle_;
    QString boxText_;
    bool boxHadOkAndCancel_ = false;
};

void TestDestinationDlg::initTestCase()
{
    handler_ = MiddleHandler::GetInstance();
    zq::LoadApplicationStyle(qApp);
}

void TestDestinationDlg::init()
{
    // Each test starts with no processors, empty rings, no destination groups and no recorded
    // discovery address.
    zq::CoreTestAccess::Machines(*handler_).Clear();
    Drain();
    core_.Groups().ClearGroups();
    core_.Context().SetDiscoveryLocalAddress(QString());
    localAddresses_ = QStringList{kPc};
    binds_.clear();
    discoveries_.clear();
    bindTimes_.clear();
    discoveryTimes_.clear();
    boxTitle_.clear();
    boxText_.clear();
    boxHadOkAndCancel_ = false;

    dlg_ = new DestinationDlg(core_, *new zq::EditPath(core_, &core_));
    DestinationDlg::SearchHooks hooks;
    // The hooks stand in for the network: the local address list is whatever the test sets,
    // binding only records its address and time and reports success, and discovery records the
    // request's octets.
    hooks.localAddresses = [this] { return localAddresses_; };
    hooks.bindBroadcast = [this](const QString &address) {
        binds_ << address;
        bindTimes_ << clock_.elapsed();
        return true;
    };
    hooks.sendDiscovery = [this](quint8 *octets) {
        // Only the first four octets are kept; they are compared with the local address the search
        // used.
        discoveries_ << QByteArray(reinterpret_cast<const char *>(octets), 4);
        discoveryTimes_ << clock_.elapsed();
    };
    dlg_->SetSearchHooks(hooks);
    dlg_->resize(1190, 640);
    dlg_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg_));
    // Timings are measured from here, after the browser is on screen, unless a test restarts the
    // clock.
    clock_.start();
}

void TestDestinationDlg::cleanup()
{
    // Open boxes are closed before the browser goes, so none outlives it. The DeferredDelete flush
    // then removes widgets queued for deletion, and the final drain empties anything the teardown
    // queued.
    for (CustomMsgBox *box : OpenBoxes())
        box->close();
    delete dlg_;
    dlg_ = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Drain();
}

// Reuses the non-board entry with the same last MAC byte, so a second answer with that byte moves
// the processor. Otherwise it appends an entry with MAC 02-00-00-00-00-`mac`.
void TestDestinationDlg::Answer(const QString &ip, int mac, const QString &ethIp)
{
    zq::MachineList &machines = zq::CoreTestAccess::Machines(*handler_);
    MachineEntry *entry = nullptr;
    for (int i = 0; i < machines.GetMachineCount(); ++i) {
        MachineEntry *e = machines.At(i);
        // Board entries are skipped, so a board added with the same last byte (AddBoardEntry(...,
        // 5)) is never taken for the processor.
        if (!e->IsEthBoard && e->MacAddr[5] == mac)
            entry = e;
    }
    if (!entry) {
        MachineEntry fresh;
        const quint8 bytes[6] = {0x02, 0x00, 0x00, 0x00, 0x00, quint8(mac)};
        std::copy(std::begin(bytes), std::end(bytes), fresh.MacAddr);
        entry = machines.Append(fresh);
    }
    entry->IpAddr = ip;
    // The entry is marked notified and given its address before the signal, as the decoder would
    // leave it.
    entry->Notified = 1;
    // Tests check the browser right after Answer returns, relying on this signal being handled at
    // once.
    emit handler_->SigMachineIPEvent(ip, entry->MacAddr, ethIp);
}

void TestDestinationDlg::AddBoardEntry(const QString &ip, int mac)
{
    MachineEntry board;
    board.MacAddr[0] = 0x02;
    board.MacAddr[5] = quint8(mac);
    board.IpAddr = ip;
    board.IsEthBoard = 1;
    zq::CoreTestAccess::Machines(*handler_).Append(board);
}

void TestDestinationDlg::Searched()
{
    dlg_->StartSearch();
    // Waits up to 2 s because the discovery request follows the bind by about half a second.
    QTRY_COMPARE_WITH_TIMEOUT(discoveries_.size(), 1, 2000);
}

MachineCell *TestDestinationDlg::Cell(int page, const QString &ip) const
{
    // Pages not shown yet keep their tiles without widgets.
    dlg_->Page(page)->BuildTiles();
    for (MachineCell *cell : dlg_->Page(page)->Cells()) {
        if (cell->Ip() == ip)
            return cell;
    }
    return nullptr;
}

void TestDestinationDlg::AnswerNextBox(QMessageBox::StandardButton button, std::function<void()> meanwhile)
{
    // The click that opens the box does not return until the box is answered, so a 10 ms timer
    // polls for it. Once a box is found, the timer stops and deletes itself, so it answers only
    // one box.
    auto *poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [this, poll, button, meanwhile] {
        const QList<CustomMsgBox *> boxes = OpenBoxes();
        if (boxes.isEmpty())
            return;
        poll->stop();
        poll->deleteLater();
        CustomMsgBox *box = boxes.first();
        boxTitle_ = box->Title();
        boxText_ = box->Text();
        // Title, text and buttons are captured before the answer, because the box closes right
        // after.
        boxHadOkAndCancel_ = box->Button(QMessageBox::Ok) && box->Button(QMessageBox::Cancel);
        if (meanwhile)
            meanwhile();
        // NoButton closes the box as its close button would, giving no answer.
        if (button == QMessageBox::NoButton)
            box->close();
        else
            box->Button(button)->click();
    });
    poll->start();
}

// An announcement from anyone with A's MAC and B's address, while both are
// heard from: the browser asks, once, and the answer is the operator's. A
// dismissed announcement is not asked about again; an applied one is gone.
void TestDestinationDlg::addressConflictIsTheOperatorsToDecide()
{
    // A has last MAC byte 0x0A and B has 0x0B; each must be appended for the conflict to involve
    // two known processors.
    const QString a = QStringLiteral("192.168.1.50"), b = QStringLiteral("192.168.1.51");
    zq::MachineList &machines = zq::CoreTestAccess::Machines(*handler_);
    for (int i = 0; i < 2; ++i) {
        MachineEntry e;
        e.IpAddr = i == 0 ? a : b;
        e.MacAddr[5] = quint8(0x0A + i);
        QVERIFY(machines.Append(e));
    }
    std::array<quint8, zq::kParamSize> p;
    p.fill(zq::kFill);
    // Heartbeat replies from both addresses make A and B count as heard from, the condition for
    // the browser to ask.
    handler_->DispatchReply(p.data(), zq::op::Heartbeat, zq::kParamSize, a);
    handler_->DispatchReply(p.data(), zq::op::Heartbeat, zq::kParamSize, b);
    auto announce = [&](int last) {
        std::array<quint8, zq::kParamSize> claim;
        claim.fill(zq::kFill);
        const quint8 head[] = {2, 0x0E, 0, 0, 0, 0, 0, 0, 0x0A, 192, 168, 1, quint8(last)};
        std::copy(std::begin(head), std::end(head), claim.begin());
        handler_->DispatchReply(claim.data(), zq::op::Announce, zq::kParamSize,
                                QStringLiteral("192.168.1.99"));
        QTest::qWait(50);
    };

    // The same claim twice must still open only one box.
    announce(51);
    announce(51);
    QTRY_COMPARE(OpenBoxes().size(), 1);
    QCOMPARE(OpenBoxes().first()->Title(), QString("Tips"));
    QCOMPARE(
        OpenBoxes().first()->Text(),
        QString("00-00-00-00-00-0A is on line at 192.168.1.50; an announcement moves it to 192.168.1.51. "
                "Apply it?"));
    QVERIFY(OpenBoxes().first()->Button(QMessageBox::Cancel));
    // The box is saved as an image only when ZQ_SCREENSHOT_DIR is set.
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        QVERIFY(OpenBoxes().first()->grab().save(QDir(shots).filePath("destination-address-conflict.png")));
    }
    // Cancel dismisses this claim, so repeating it afterwards opens nothing.
    OpenBoxes().first()->Button(QMessageBox::Cancel)->click();
    QTRY_VERIFY(OpenBoxes().isEmpty());
    announce(51);
    QVERIFY(OpenBoxes().isEmpty());

    // A different claim is a new question and opens a box of its own.
    announce(60);
    QTRY_COMPARE(OpenBoxes().size(), 1);
    OpenBoxes().first()->Button(QMessageBox::Ok)->click();
    QTRY_VERIFY(OpenBoxes().isEmpty());
    // Applied, it is no longer held: said again, it is asked about again.
    // (The broadcast link is not bound here: with no address of the PC's,
    // applying it has no subnet to place the processor in, and A stays.)
    announce(60);
    QTRY_COMPARE(OpenBoxes().size(), 1);
    QCOMPARE(machines.Find(a)->IpAddr, a);
    QCOMPARE(machines.Find(b)->IpAddr, b);
}

void TestDestinationDlg::pagesAndTabs()
{
    auto *tabs = dlg_->findChild<QTabWidget *>("tabWidget");
    QVERIFY(tabs);
    // Five tabs along the bottom. Only "All Destinations" is enabled before any processor answers,
    // and each page is named by its index.
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->tabPosition(), QTabWidget::South);
    QCOMPARE(tabs->currentIndex(), 0);
    const QStringList titles{"All Destinations", "MACHINEPAGE-1", "MACHINEPAGE-2", "MACHINEPAGE-3",
                             "MACHINEPAGE-4"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(tabs->tabText(i), titles[i]);
        QCOMPARE(tabs->widget(i), dlg_->Page(i));
        QCOMPARE(dlg_->Page(i)->objectName(), QString::number(i));
        QCOMPARE(dlg_->Page(i)->IsAllDestinations(), i == 0);
        QCOMPARE(tabs->isTabEnabled(i), i == 0);
    }
    auto *search = dlg_->findChild<QPushButton *>("pushButton");
    QCOMPARE(search->text(), QString("Search Destinations"));
    QCOMPARE(search->minimumHeight(), 32);
    QCOMPARE(search->maximumSize(), QSize(180, 32));
    QVERIFY(dlg_->windowFlags() & Qt::FramelessWindowHint);

    // The search progress is window-modal and hidden, and no destination group is current (-1)
    // until a group page is chosen.
    QProgressDialog *progress = dlg_->SearchProgress()->Dialog();
    QVERIFY(!progress->isVisible());
    QVERIFY(!dlg_->SearchProgress()->IsRunning());
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    QCOMPARE(progress->size(), QSize(320, 140));
    QCOMPARE(core_.Groups().CurrentGroup(), -1);
}

void TestDestinationDlg::searchTriesEachLocalAddressForFourSeconds()
{
    // Two local addresses: the first is tried at once and the second only after the first's
    // four-second period.
    localAddresses_ = QStringList{"10.9.0.7", kPc};
    QSignalSpy searches(dlg_, &DestinationDlg::SigSearchMachine);
    clock_.restart();
    dlg_->StartSearch();

    // StartSearch binds the first address and emits SigSearchMachine itself; the discovery request
    // comes later.
    QCOMPARE(binds_, QStringList{"10.9.0.7"});
    QCOMPARE(searches.count(), 1);
    QVERIFY(discoveries_.isEmpty());
    QVERIFY(dlg_->SearchProgress()->IsRunning());
    QCOMPARE(dlg_->SearchProgress()->PeriodMs(), 50);
    QCOMPARE(dlg_->SearchProgress()->Dialog()->labelText(), QString("Search Machine..."));

    // The bound link gets half a second before the request goes out.
    QTRY_COMPARE_WITH_TIMEOUT(discoveries_.size(), 1, 2000);
    // The request must go out between 450 and 1000 ms after the bind.
    QVERIFY2(discoveryTimes_[0] >= 450 && discoveryTimes_[0] < 1000,
             qPrintable(QString::number(discoveryTimes_[0])));
    QCOMPARE(discoveries_[0], Octets({10, 9, 0, 7}));
    // The context keeps the address of the search; the host-address frame of a later choice
    // carries it.
    QCOMPARE(core_.Context().DiscoveryLocalAddress(), QString("10.9.0.7"));

    // The end of a listing pass with nobody in it changes nothing.
    emit handler_->SigMachineIPEvent(QString(), nullptr, QString());
    // An empty address with a null MAC is the end of a listing pass, so the search goes on.
    QVERIFY(dlg_->IsSearching());

    QTRY_COMPARE_WITH_TIMEOUT(binds_.size(), 2, 5000);
    // A 4-second timer is coarse: it may be off by 5 %.
    QVERIFY2(bindTimes_[1] >= 3750 && bindTimes_[1] < 4600, qPrintable(QString::number(bindTimes_[1])));
    QCOMPARE(binds_[1], kPc);
    QCOMPARE(searches.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(discoveries_.size(), 2, 2000);
    QCOMPARE(discoveries_[1], Octets({192, 168, 1, 7}));
    QCOMPARE(core_.Context().DiscoveryLocalAddress(), kPc);

    // No address left: the search ends quietly after its four seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg_->IsSearching(), 5000);
    // Two four-second periods, less the timer's tolerance, must have passed before the search
    // ends.
    QVERIFY2(clock_.elapsed() >= 7500, qPrintable(QString::number(clock_.elapsed())));
    QVERIFY(!dlg_->SearchProgress()->IsRunning());
    QVERIFY(!dlg_->SearchProgress()->Dialog()->isVisible());
    QCOMPARE(binds_.size(), 2);
    QVERIFY(OpenBoxes().isEmpty());
    QVERIFY(dlg_->Page(0)->Cells().isEmpty());
}

void TestDestinationDlg::firstAnswerEndsTheSearch()
{
    // An answer during the first address's period must stop the search before the other two
    // addresses are tried.
    localAddresses_ = QStringList{kPc, "10.9.0.7", "172.16.0.7"};
    Searched();
    QVERIFY(dlg_->SearchProgress()->Dialog()->isVisible());
    Answer("192.168.1.5", 5);
    QVERIFY(!dlg_->IsSearching());
    QVERIFY(!dlg_->SearchProgress()->IsRunning());
    QVERIFY(!dlg_->SearchProgress()->Dialog()->isVisible());
    // One more period plus 500 ms confirms that no second bind follows.
    QTest::qWait(DestinationDlg::kSearchPeriodMs + 500);
    QCOMPARE(binds_, QStringList{kPc});
    QCOMPARE(Tiles(dlg_->Page(0)), QStringList{"ZQ770-1/192.168.1.5/s"});
}

void TestDestinationDlg::noLocalAddressNoSearch()
{
    localAddresses_.clear();
    QSignalSpy searches(dlg_, &DestinationDlg::SigSearchMachine);
    dlg_->StartSearch();
    // 700 ms is longer than the half second before a request, so any search would have shown by
    // now.
    QTest::qWait(700);
    QVERIFY(binds_.isEmpty());
    QVERIFY(discoveries_.isEmpty());
    QCOMPARE(searches.count(), 0);
    QVERIFY(!dlg_->IsSearching());
}

void TestDestinationDlg::firstAnswerBecomesCurrentAndIsReadBack()
{
    Searched();
    QSignalSpy inquire(dlg_, &DestinationDlg::sigInquireMachineData);
    QSignalSpy board(dlg_, &DestinationDlg::sigConnectEthBoard);
    QSignalSpy online(dlg_, &DestinationDlg::sigMachineOnOffLine);
    QSignalSpy chosen(dlg_, &DestinationDlg::SigMachineChosen);
    // Passing a board address with the answer must make the browser ask to connect that board too.
    Answer("192.168.1.5", 5, "192.168.1.105");
    // Made current by the search, not chosen: an offline project stays offline.
    QCOMPARE(chosen.count(), 0);

    // The same tile appears on every page, named ZQ770-1 and selected. Its check button shows on
    // the group pages only.
    for (int page = 0; page < DestinationDlg::kPageCount; ++page) {
        dlg_->Page(page)->BuildTiles();
        const QList<MachineCell *> cells = dlg_->Page(page)->Cells();
        QCOMPARE(cells.size(), 1);
        const MachineCell *cell = cells.first();
        QCOMPARE(cell->Name(), QString("ZQ770-1"));
        QCOMPARE(cell->Ip(), QString("192.168.1.5"));
        QCOMPARE(cell->EthIp(), QString("192.168.1.105"));
        QCOMPARE(cell->Mac(), QString("02-00-00-00-00-05"));
        QVERIFY(cell->IsSelected());
        QVERIFY(cell->IsShownOnline());
        QCOMPARE(cell->CheckButton()->isVisibleTo(dlg_->Page(page)), page != 0);
    }
    QCOMPARE(inquire.count(), 1);
    QCOMPARE(board.count(), 1);
    QCOMPARE(board.at(0).at(0).toString(), QString("192.168.1.105"));
    QVERIFY(!online.isEmpty());
    for (const QList<QVariant> &args : online)
        QVERIFY(args.at(0).toBool());

    QCOMPARE(handler_->GetCurrentIp(), QString("192.168.1.5"));
    QCOMPARE((&zq::CoreTestAccess::Unicast(*handler_))->RemoteAddress(), QString("192.168.1.5"));
    // The unicast link is aimed at the answering processor on the port compared here.
    QCOMPARE((&zq::CoreTestAccess::Unicast(*handler_))->RemotePort(), quint16(61214));
    const QVector<Frame> frames = Drain();
    // The search's first answer queues the inquiry and then the time sync. Unlike an operator's
    // choice, no host-address frame precedes them.
    QCOMPARE(Texts(frames), (QStringList{"0600@192.168.1.5", "001f@192.168.1.5"}));

    // One processor: the group pages stay closed.
    auto *tabs = dlg_->findChild<QTabWidget *>("tabWidget");
    for (int i = 1; i < 5; ++i)
        QVERIFY(!tabs->isTabEnabled(i));

    // Only the all-destinations page reads the processor back, ticking every 1000 ms until the
    // refresh ends.
    ProgressWithTimeout *readback = dlg_->Page(0)->InquireProgress();
    QVERIFY(readback->IsRunning());
    QCOMPARE(readback->PeriodMs(), 1000);
    QCOMPARE(readback->Label(), QString("Inquire Machine Data."));
    QCOMPARE(readback->TimeoutMessage(), QString("Inquire Machine Data Timeout."));
    for (int page = 1; page < DestinationDlg::kPageCount; ++page)
        QVERIFY(!dlg_->Page(page)->InquireProgress()->IsRunning());

    // The end-of-refresh signal stops the readback and hides its dialog.
    emit handler_->SigUIRefreshRequstCmdEnd();
    QVERIFY(!readback->IsRunning());
    QVERIFY(!readback->Dialog()->isVisible());
}

void TestDestinationDlg::furtherAnswers_data()
{
    QTest::addColumn<QStringList>("answers"); // "ip mac [ethIp]"; mac "b" adds a board entry
    QTest::addColumn<QStringList>("tiles");
    QTest::addColumn<bool>("groupPages");
    QTest::addColumn<QStringList>("frames");

    // A second processor opens the group pages and sends it nothing. Only the first answer is read
    // back.
    QTest::newRow("second processor") << QStringList{"192.168.1.5 5", "192.168.1.6 6"}
                                      << QStringList{"ZQ770-1/192.168.1.5/s", "ZQ770-2/192.168.1.6/-"} << true
                                      << QStringList{"0600@192.168.1.5", "001f@192.168.1.5"};
    // The only tile on the page: it is made current again at its new address.
    QTest::newRow("same processor, new address")
        << QStringList{"192.168.1.5 5", "192.168.1.9 5"} << QStringList{"ZQ770-1/192.168.1.9/s"} << false
        << QStringList{"0600@192.168.1.5", "001f@192.168.1.5", "0600@192.168.1.9", "001f@192.168.1.9"};
    QTest::newRow("second processor moves") << QStringList{"192.168.1.5 5", "192.168.1.6 6", "192.168.1.30 6"}
                                            << QStringList{"ZQ770-1/192.168.1.5/s", "ZQ770-2/192.168.1.30/-"}
                                            << true << QStringList{"0600@192.168.1.5", "001f@192.168.1.5"};
    QTest::newRow("third processor") << QStringList{"192.168.1.5 5", "192.168.1.6 6", "192.168.1.4 4"}
                                     << QStringList{"ZQ770-1/192.168.1.5/s", "ZQ770-2/192.168.1.6/-",
                                                    "ZQ770-3/192.168.1.4/-"}
                                     << true << QStringList{"0600@192.168.1.5", "001f@192.168.1.5"};
    // A video board has an entry of its own but is no second processor.
    QTest::newRow("one processor with its video board")
        << QStringList{"192.168.1.105 b", "192.168.1.5 5 192.168.1.105"}
        << QStringList{"ZQ770-1/192.168.1.5/s"} << false
        << QStringList{"0600@192.168.1.5", "001f@192.168.1.5"};
}

void TestDestinationDlg::furtherAnswers()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, tiles);
    QFETCH(bool, groupPages);
    QFETCH(QStringList, frames);

    Searched();
    for (const QString &answer : answers) {
        const QStringList parts = answer.split(' ');
        // Board rows always use last byte 5, matching the processor they belong to.
        if (parts[1] == "b")
            AddBoardEntry(parts[0], 5);
        else
            Answer(parts[0], parts[1].toInt(), parts.value(2));
    }
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QCOMPARE(Tiles(dlg_->Page(page)), tiles);
    auto *tabs = dlg_->findChild<QTabWidget *>("tabWidget");
    for (int i = 1; i < 5; ++i)
        QCOMPARE(tabs->isTabEnabled(i), groupPages);
    QCOMPARE(Texts(Drain()), frames);
    // Tiles are laid out side by side, none squeezed below its minimum.
    QTest::qWait(50);
    const QList<MachineCell *> cells = dlg_->Page(0)->Cells();
    // Neighbouring tiles must stand at least 20 px apart, and none may be narrower than
    // MachineCell::kMinWidth.
    for (int i = 1; i < cells.size(); ++i)
        QVERIFY(cells[i]->geometry().left() >= cells[i - 1]->geometry().right() + 20);
    for (const MachineCell *cell : cells)
        QVERIFY(cell->width() >= MachineCell::kMinWidth);
}

void TestDestinationDlg::choosingAProcessor_data()
{
    QTest::addColumn<int>("page");
    // The button is kept as an int and cast back to StandardButton.
    QTest::addColumn<int>("button");
    QTest::newRow("Ok on all destinations") << 0 << int(QMessageBox::Ok);
    QTest::newRow("Ok on group page 2") << 2 << int(QMessageBox::Ok);
    QTest::newRow("Cancel") << 0 << int(QMessageBox::Cancel);
    QTest::newRow("box closed") << 0 << int(QMessageBox::NoButton);
}

void TestDestinationDlg::choosingAProcessor()
{
    QFETCH(int, page);
    QFETCH(int, button);
    const QString first = "192.168.1.5";
    const QString second = "192.168.1.6";

    Searched();
    Answer(first, 5);
    Answer(second, 6);
    // The end of the first readback and the drain leave only the choice's own frames to check.
    emit handler_->SigUIRefreshRequstCmdEnd();
    Drain();
    dlg_->findChild<QTabWidget *>("tabWidget")->setCurrentIndex(page);
    QSignalSpy inquire(dlg_, &DestinationDlg::sigInquireMachineData);
    QSignalSpy chosen(dlg_, &DestinationDlg::SigMachineChosen);

    // Armed before the click, because the click opens a modal box and returns only once it is
    // answered.
    AnswerNextBox(QMessageBox::StandardButton(button));
    QTest::mouseClick(Cell(page, second), Qt::LeftButton);
    QCOMPARE(boxTitle_, QString("Tips"));
    QCOMPARE(boxText_, QString("Inquire The Machine Data?"));
    QVERIFY(boxHadOkAndCancel_);

    // Only Ok makes the second processor current. Cancel and closing the box leave the first
    // current, with no frames and no readback.
    const bool ok = button == QMessageBox::Ok;
    const QString current = ok ? second : first;
    QCOMPARE(handler_->GetCurrentIp(), current);
    QCOMPARE(inquire.count(), ok ? 1 : 0);
    // The operator's choice, which takes an offline project on line.
    QCOMPARE(chosen.count(), ok ? 1 : 0);
    if (ok)
        QCOMPARE(chosen.first().first().toString(), second);
    for (int p = 0; p < DestinationDlg::kPageCount; ++p) {
        QVERIFY(Cell(p, current)->IsSelected());
        QVERIFY(!Cell(p, ok ? first : second)->IsSelected());
    }
    const QVector<Frame> frames = Drain();
    if (!ok) {
        QVERIFY(frames.isEmpty());
        QVERIFY(!dlg_->Page(page)->InquireProgress()->IsRunning());
        return;
    }
    QCOMPARE((&zq::CoreTestAccess::Unicast(*handler_))->RemoteAddress(), second);
    // An operator's choice sends the host-address frame before the inquiry.
    QCOMPARE(Texts(frames), (QStringList{"0401@192.168.1.6", "0600@192.168.1.6"}));
    // The host address frame names the PC's address of the search.
    QCOMPARE(frames[0].params.left(4), Octets({192, 168, 1, 7}));
    ProgressWithTimeout *readback = dlg_->Page(page)->InquireProgress();
    QVERIFY(readback->IsRunning());
    QCOMPARE(readback->Label(), QString("Inquire Machine Data."));
    emit handler_->SigUIRefreshRequstCmdEnd();
    QVERIFY(!readback->IsRunning());
}

void TestDestinationDlg::searchWhileAskingChoosesNothing()
{
    Searched();
    Answer("192.168.1.5", 5);
    Answer("192.168.1.6", 6);
    Drain();
    QPointer<MachineCell> cell = Cell(0, "192.168.1.6");
    QSignalSpy inquire(dlg_, &DestinationDlg::sigInquireMachineData);

    // A new search starts while the box is still open, then Ok is clicked.
    AnswerNextBox(QMessageBox::Ok, [this] { dlg_->StartSearch(); });
    // Press alone opens the box. The search removes the tiles, so the cell is deleted on the flush
    // below and Ok must choose nothing.
    QTest::mousePress(cell.data(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(cell.isNull());
    QCOMPARE(inquire.count(), 0);
    QCOMPARE(handler_->GetCurrentIp(), QString("192.168.1.5"));
    QVERIFY(Drain().isEmpty());
    QVERIFY(dlg_->Page(0)->Cells().isEmpty());
}

void TestDestinationDlg::heartbeatsKeepTheTilesOnLine()
{
    const QString chosen = "192.168.1.5";
    const QString other = "192.168.1.6";
    Searched();
    Answer(chosen, 5, "192.168.1.105");
    Answer(other, 6);
    emit handler_->SigUIRefreshRequstCmdEnd();
    Drain();
    QSignalSpy online(dlg_, &DestinationDlg::sigMachineOnOffLine);
    QSignalSpy board(dlg_, &DestinationDlg::sigConnectEthBoard);
    // Two calls per cell stand for two heartbeat windows without a heartbeat. The first silent
    // window alone is forgiven, as tilesBehaveAlikeShownOrNot checks.
    auto silentWindows = [this](const QString &ip) {
        for (int page = 0; page < DestinationDlg::kPageCount; ++page) {
            Cell(page, ip)->On_HeartBeatOnLine();
            Cell(page, ip)->On_HeartBeatOnLine();
        }
    };

    // A processor that is not chosen goes red without a word to the main window.
    silentWindows(other);
    QVERIFY(!Cell(0, other)->IsShownOnline());
    QCOMPARE(online.count(), 0);
    // A heartbeat from the other processor turns its tiles green again without a report or any
    // frame.
    emit handler_->SigHpsEvent(other);
    QVERIFY(Cell(0, other)->IsShownOnline());
    QCOMPARE(online.count(), 0);
    QVERIFY(Drain().isEmpty());

    // When the chosen processor falls silent, each page reports it off line.
    silentWindows(chosen);
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QVERIFY(!Cell(page, chosen)->IsShownOnline());
    QVERIFY(!online.isEmpty());
    for (const QList<QVariant> &args : online)
        QVERIFY(!args.at(0).toBool());
    online.clear();

    // Back: green everywhere, and read again from the all-destinations page only.
    emit handler_->SigHpsEvent(chosen);
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QVERIFY(Cell(page, chosen)->IsShownOnline());
    QVERIFY(!online.isEmpty());
    for (const QList<QVariant> &args : online)
        QVERIFY(args.at(0).toBool());
    // Coming back sends a single inquiry, from page 0, and the board reconnect. The other pages
    // only report it on line.
    QCOMPARE(Texts(Drain()), QStringList{"0600@192.168.1.5"});
    QCOMPARE(board.count(), 1);
    QCOMPARE(board.at(0).at(0).toString(), QString("192.168.1.105"));
    QVERIFY(dlg_->Page(0)->InquireProgress()->IsRunning());
    for (int page = 1; page < DestinationDlg::kPageCount; ++page)
        QVERIFY(!dlg_->Page(page)->InquireProgress()->IsRunning());
    emit handler_->SigUIRefreshRequstCmdEnd();

    // Heartbeats of a processor on line, or of one nobody listed, send nothing.
    online.clear();
    // A heartbeat from a processor already on line, or from an address nobody listed, must send
    // nothing and report nothing.
    emit handler_->SigHpsEvent(chosen);
    emit handler_->SigHpsEvent("192.168.1.99");
    QVERIFY(Drain().isEmpty());
    QCOMPARE(online.count(), 0);
    QVERIFY(!dlg_->Page(0)->InquireProgress()->IsRunning());
}

void TestDestinationDlg::readbackTimesOutWithItsMessage()
{
    Searched();
    Answer("192.168.1.5", 5);
    MachinePageDlg *page = dlg_->Page(0);
    QVERIFY(page->InquireProgress()->IsRunning());
    // Stepping the progress kSteps times stands in for its timer. The last step ends it and opens
    // the timeout box.
    for (int i = 0; i < ProgressWithTimeout::kSteps; ++i)
        page->updateProgressDialog();
    QVERIFY(!page->InquireProgress()->IsRunning());
    const QList<CustomMsgBox *> boxes = OpenBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->Title(), QString("Tips"));
    QCOMPARE(boxes.first()->Text(), QString("Inquire Machine Data Timeout."));
}

void TestDestinationDlg::destinationGroups_data()
{
    // Each step: page, tile (last address number), '+' to switch on, '-' off.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("group2");
    QTest::addColumn<QByteArray>("group3");
    // Group contents are last address numbers in checking order. For example, checking 6 and then
    // 5 gives {6, 5}.
    QTest::newRow("checking order") << QStringList{"2 6 +", "2 5 +"} << Octets({6, 5}) << QByteArray();
    QTest::newRow("on and off twice")
        << QStringList{"2 5 +", "2 5 -", "2 5 +", "2 5 -"} << QByteArray() << QByteArray();
    QTest::newRow("off keeps the order of the rest")
        << QStringList{"2 5 +", "2 6 +", "2 9 +", "2 6 -"} << Octets({5, 9}) << QByteArray();
    QTest::newRow("on again goes last")
        << QStringList{"2 5 +", "2 6 +", "2 5 -", "2 5 +"} << Octets({6, 5}) << QByteArray();
    QTest::newRow("pages are separate groups")
        << QStringList{"2 5 +", "3 9 +", "3 5 +"} << Octets({5}) << Octets({9, 5});
}

void TestDestinationDlg::destinationGroups()
{
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, group2);
    QFETCH(QByteArray, group3);

    Searched();
    for (int n : {5, 6, 9})
        Answer(QStringLiteral("192.168.1.%1").arg(n), n);
    auto *tabs = dlg_->findChild<QTabWidget *>("tabWidget");
    for (const QString &step : steps) {
        const QStringList s = step.split(' ');
        const int page = s[0].toInt();
        tabs->setCurrentIndex(page);
        // Each step switches to its page first, since the check buttons show only on the group
        // page being used.
        QPushButton *check = Cell(page, "192.168.1." + s[1])->CheckButton();
        QVERIFY(check->isVisible());
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->isChecked(), s[2] == "+");
    }

    auto asBytes = [](const QVector<quint8> &v) {
        return QByteArray(reinterpret_cast<const char *>(v.data()), v.size());
    };
    zq::DestinationGroups &groups = core_.Groups();
    QCOMPARE(asBytes(groups.Group(2)), group2);
    QCOMPARE(asBytes(groups.Group(3)), group3);

    // What the two multi-take frames carry on each tab.
    const QMap<int, QByteArray> carried{{0, QByteArray()}, {1, QByteArray()}, {2, group2}, {3, group3}};
    // Tab 0 has no current group (-1) and tab 1 an empty one. Both multi-take frames carry the
    // tab's group padded to kParamSize with 0xFF; for example {6, 5} gives 06 05 FF … FF.
    for (auto it = carried.begin(); it != carried.end(); ++it) {
        tabs->setCurrentIndex(it.key());
        QCOMPARE(groups.CurrentGroup(), it.key() == 0 ? -1 : it.key());
        QCOMPARE(asBytes(core_.Context().DestinationGroup()), it.value());
        const zq::CommandInputs inputs = core_.Context().Inputs(QDateTime::currentDateTime());
        for (int type : {SEND_MULTITAKE1CMD, SEND_MULTITAKE2CMD}) {
            const zq::BuiltCommand c = zq::BuildCommand(nullptr, type, nullptr, inputs);
            QByteArray expected = it.value();
            expected.append(QByteArray(zq::kParamSize - expected.size(), char(0xFF)));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(c.params.data()), zq::kParamSize), expected);
        }
    }

    // A new search takes the tiles, and with them the groups.
    tabs->setCurrentIndex(2);
    // Starting a search must clear every group and the context's destination group, even on a
    // group tab.
    dlg_->StartSearch();
    QVERIFY(groups.Group(2).isEmpty());
    QVERIFY(groups.Group(3).isEmpty());
    QVERIFY(core_.Context().DestinationGroup().isEmpty());
}

void TestDestinationDlg::checkedProcessorThatMovesIsTakenAtItsNewAddress()
{
    Searched();
    Answer("192.168.1.5", 5);
    Answer("192.168.1.6", 6);
    auto *tabs = dlg_->findChild<QTabWidget *>("tabWidget");
    tabs->setCurrentIndex(2);
    QTest::mouseClick(Cell(2, "192.168.1.5")->CheckButton(), Qt::LeftButton);
    QTest::mouseClick(Cell(2, "192.168.1.6")->CheckButton(), Qt::LeftButton);
    // The processor with last byte 5 answers again from .15. The group, checked as {5, 6}, then
    // reads {6, 15} both in the groups and in the context.
    Answer("192.168.1.15", 5);
    QCOMPARE(core_.Groups().Group(2), (QVector<quint8>{6, 15}));
    QCOMPARE(core_.Context().DestinationGroup(), (QVector<quint8>{6, 15}));
}

void TestDestinationDlg::tilesBehaveAlikeShownOrNot_data()
{
    // Which tab is shown while the processors answer; -1: the browser is hidden.
    QTest::addColumn<int>("shownTab");
    QTest::newRow("all destinations shown") << 0;
    QTest::newRow("group page 2 shown") << 2;
    QTest::newRow("browser hidden") << -1;
}

// Many processors on every page: names, addresses, the chosen one and the
// on/off-line reports do not depend on which page is shown, nor on whether a
// page's tiles have been built yet.
void TestDestinationDlg::tilesBehaveAlikeShownOrNot()
{
    QFETCH(int, shownTab);
    constexpr int kCount = 30;
    auto ipOf = [](int n) { return QStringLiteral("192.168.1.%1").arg(20 + n); };
    auto *tabs = dlg_->findChild<QTabWidget *>("tabWidget");
    if (shownTab < 0)
        dlg_->hide();
    Searched();
    QSignalSpy online(dlg_, &DestinationDlg::sigMachineOnOffLine);
    Answer(ipOf(0), 100);
    Answer(ipOf(1), 101);
    if (shownTab > 0)
        tabs->setCurrentIndex(shownTab); // the group pages open with the second processor
    for (int n = 2; n < kCount; ++n)
        Answer(ipOf(n), 100 + n);
    emit handler_->SigUIRefreshRequstCmdEnd();
    Drain();

    // "name/ip/s|-/on|off" of every tile of a page.
    auto states = [](const MachinePageDlg *page) {
        QStringList out;
        for (const zq::MachineTile &t : page->Tiles())
            out << QStringLiteral("%1/%2/%3/%4")
                       .arg(t.name, t.ip, t.selected ? "s" : "-", t.shownOnline ? "on" : "off");
        return out;
    };
    auto expected = [&](int chosen, const QSet<int> &offline) {
        QStringList out;
        for (int n = 0; n < kCount; ++n)
            out << QStringLiteral("ZQ770-%1/%2/%3/%4")
                       .arg(n + 1)
                       .arg(ipOf(n), n == chosen ? "s" : "-", offline.contains(n) ? "off" : "on");
        return out;
    };
    auto reports = [&online] {
        QList<bool> out;
        for (const QList<QVariant> &args : online)
            out << args.at(0).toBool();
        online.clear();
        return out;
    };
    // Passes a heartbeat window on each page's model by address, so pages without built cells are
    // covered too.
    auto silentWindow = [this](int n) {
        for (int page = 0; page < DestinationDlg::kPageCount; ++page)
            dlg_->Page(page)->HeartbeatWindowPassed(QStringLiteral("192.168.1.%1").arg(20 + n));
    };
    // Builds a list of `n` copies of `value`, used for the expected per-page reports.
    auto times = [](int n, bool value) {
        QList<bool> out;
        for (int i = 0; i < n; ++i)
            out << value;
        return out;
    };
    const QList<bool> onEveryPage = times(DestinationDlg::kPageCount, true);
    const QList<bool> offEveryPage = times(DestinationDlg::kPageCount, false);

    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QCOMPARE(states(dlg_->Page(page)), expected(0, {}));
    // The first processor became the chosen one on every page.
    QCOMPARE(reports(), onEveryPage);

    // A processor that is not chosen goes off line without a report.
    silentWindow(7);
    // The second silent window takes processor 7 off line on every page.
    silentWindow(7);
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QCOMPARE(states(dlg_->Page(page)), expected(0, {7}));
    QVERIFY(reports().isEmpty());

    // The chosen one: the first silent window is forgiven, the second is not.
    silentWindow(0);
    QVERIFY(reports().isEmpty());
    // The second silent window of the chosen processor takes it off line, and each page reports
    // that once.
    silentWindow(0);
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QCOMPARE(states(dlg_->Page(page)), expected(0, {0, 7}));
    QCOMPARE(reports(), offEveryPage);

    // Back on line, reported once by each page and read again.
    emit handler_->SigHpsEvent(ipOf(0));
    emit handler_->SigHpsEvent(ipOf(7));
    QCOMPARE(reports(), onEveryPage);
    // Only the chosen processor is read back; processor 7 comes back with no frame.
    QCOMPARE(Texts(Drain()), QStringList{"0600@" + ipOf(0)});
    emit handler_->SigUIRefreshRequstCmdEnd();

    // Another processor chosen from the tab shown: the other pages follow.
    const int chosenTab = std::max(shownTab, 0);
    dlg_->On_sigInquireMachineData(ipOf(12));
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QCOMPARE(states(dlg_->Page(page)), expected(page == chosenTab ? 0 : 12, {}));
    silentWindow(12);
    silentWindow(12);
    // Only the pages where 12 is selected report its silence, one fewer than kPageCount.
    QCOMPARE(reports(), times(DestinationDlg::kPageCount - 1, false));

    // Showing every page shows the same tiles as built widgets.
    dlg_->show();
    for (int page = 0; page < DestinationDlg::kPageCount; ++page) {
        tabs->setCurrentIndex(page);
        // Showing a page builds its cells in slices, hence the polling until all 30 exist.
        QTRY_COMPARE(dlg_->Page(page)->Cells().size(), kCount);
        QStringList shown;
        for (const MachineCell *cell : dlg_->Page(page)->Cells())
            shown << QStringLiteral("%1/%2/%3/%4")
                         .arg(cell->Name(), cell->Ip(), cell->IsSelected() ? "s" : "-",
                              cell->IsShownOnline() ? "on" : "off");
        QCOMPARE(shown, states(dlg_->Page(page)));
        QCOMPARE(shown, expected(page == chosenTab ? 0 : 12, {12}));
    }
}

// Two hundred processors: only the page on screen builds their tiles; another
// builds a first slice as it is shown and the rest between other work, and
// each tile keeps the rest of its heartbeat window.
void TestDestinationDlg::pagesBuildTheirTilesWhenFirstShown()
{
    constexpr int kCount = 200;
    Searched();
    QElapsedTimer sinceAnswers;
    sinceAnswers.start();
    for (int n = 0; n < kCount; ++n)
        Answer(QStringLiteral("192.168.1.%1").arg(20 + n), n);
    for (int page = 0; page < DestinationDlg::kPageCount; ++page) {
        // Every page holds all 200 tiles, but only page 0, on screen, has built their widgets.
        QCOMPARE(dlg_->Page(page)->TileCount(), kCount);
        QCOMPARE(dlg_->Page(page)->Cells().size(), page == 0 ? kCount : 0);
    }

    // The wait lets heartbeat time pass before page 3's widgets exist, so a timer that started
    // with the widget would show too much time left.
    QTest::qWait(600);
    auto *tabs = dlg_->findChild<QTabWidget *>("tabWidget");
    tabs->setCurrentIndex(3);
    MachinePageDlg *shown = dlg_->Page(3);
    // Showing the page builds just the first kBuildSlice cells at once.
    QCOMPARE(shown->Cells().size(), int(MachinePageDlg::kBuildSlice));
    const MachineCell *first = shown->Cells().first();
    QVERIFY(first->isVisible());
    QCOMPARE(first->Name(), QString("ZQ770-1"));
    QVERIFY(first->IsSelected());
    QVERIFY(first->CheckButton()->isVisible());
    // Its window began with its answer, not with its widget.
    QVERIFY2(first->HeartbeatTimer().remainingTime() <= MachineCell::kHeartbeatMs - 500,
             qPrintable(QString::number(first->HeartbeatTimer().remainingTime())));
    // ...and not before it: read the timer first and the clock after it. A
    // coarse timer may fire up to 5 % of its interval early.
    const int remaining = first->HeartbeatTimer().remainingTime();
    const qint64 sinceFirstAnswer = sinceAnswers.elapsed();
    // Lower bound on the time left: the window started no earlier than the first answer, less 5 %
    // for a coarse timer firing early.
    QVERIFY2(
        remaining >= MachineCell::kHeartbeatMs - sinceFirstAnswer - MachineCell::kHeartbeatMs / 20,
        qPrintable(QStringLiteral("%1 left, %2 since the answers").arg(remaining).arg(sinceFirstAnswer)));

    // The remaining cells are built later, in address order.
    QTRY_COMPARE(shown->Cells().size(), kCount);
    QCOMPARE(shown->TileCount(), kCount);
    for (int i = 0; i < kCount; ++i)
        QCOMPARE(shown->Cells()[i]->Ip(), QStringLiteral("192.168.1.%1").arg(20 + i));
    for (int page : {1, 2, 4})
        QVERIFY(dlg_->Page(page)->Cells().isEmpty());

    // Once shown, a page builds the tiles of later answers at once.
    tabs->setCurrentIndex(0);
    // Page 3 was shown, so the new tile is built at once. Page 1 was never shown and only counts
    // it.
    Answer("192.168.1.250", 250);
    QCOMPARE(shown->Cells().size(), kCount + 1);
    QCOMPARE(dlg_->Page(1)->Cells().size(), 0);
    QCOMPARE(dlg_->Page(1)->TileCount(), kCount + 1);
}

// The chosen processor falls silent while the browser is hidden: its tiles go
// off line after two heartbeat windows and say so, those with widgets (page 0
// was shown) on their timers and those without on their page's.
void TestDestinationDlg::tilesWithoutWidgetsGoOffLineOnTheirOwnTimer()
{
    // The browser is hidden before the search. Page 0 was on screen at init, so it still builds
    // its two cells, while page 1 builds none.
    dlg_->hide();
    Searched();
    Answer("192.168.1.5", 5);
    Answer("192.168.1.6", 6);
    QElapsedTimer silence;
    silence.start();
    QSignalSpy online(dlg_, &DestinationDlg::sigMachineOnOffLine);
    QCOMPARE(dlg_->Page(0)->Cells().size(), 2);
    QCOMPARE(dlg_->Page(1)->Cells().size(), 0);

    // The other one keeps answering.
    QTimer alive;
    // Heartbeats every second keep .6 on line, so only .5 falls silent.
    connect(&alive, &QTimer::timeout, this, [this] { emit handler_->SigHpsEvent("192.168.1.6"); });
    alive.start(1000);
    // Waits for one off-line report per page, for up to two heartbeat windows plus 4 s. It must
    // take at least two windows less 300 ms.
    QTRY_COMPARE_WITH_TIMEOUT(online.count(), DestinationDlg::kPageCount,
                              2 * MachineCell::kHeartbeatMs + 4000);
    QVERIFY2(silence.elapsed() >= 2 * MachineCell::kHeartbeatMs - 300,
             qPrintable(QString::number(silence.elapsed())));
    for (const QList<QVariant> &args : online)
        QVERIFY(!args.at(0).toBool());
    for (int page = 0; page < DestinationDlg::kPageCount; ++page) {
        const QVector<zq::MachineTile> tiles = dlg_->Page(page)->Tiles();
        QVERIFY(!tiles[0].shownOnline);
        QVERIFY(tiles[1].shownOnline);
    }
}

// With ZQ_SCREENSHOT_DIR set: the page with two processors, the first chosen.
void TestDestinationDlg::screenshot()
{
    const QString dir = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ZQ_SCREENSHOT_DIR not set");
    // On the main window's background, at the size the page gets there.
    QWidget host;
    // The dark background and 1190×690 size place the browser as it sits in the main window.
    host.setStyleSheet("background-color: rgb(64,64,64);");
    host.resize(1190, 690);
    dlg_->setParent(&host);
    dlg_->setGeometry(host.rect());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    Searched();
    Answer("192.168.1.5", 5, "192.168.1.105");
    Answer("192.168.1.6", 6);
    emit handler_->SigUIRefreshRequstCmdEnd();
    QTest::qWait(100);
    QDir().mkpath(dir);
    QVERIFY(host.grab().save(QDir(dir).filePath("destination-all.png")));
    dlg_->findChild<QTabWidget *>("tabWidget")->setCurrentIndex(2);
    QTest::mouseClick(Cell(2, "192.168.1.6")->CheckButton(), Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(host.grab().save(QDir(dir).filePath("destination-group2.png")));
    // Takes the browser back out of `host` before `host` is destroyed, because a parent deletes
    // its children and cleanup() deletes dlg_ itself.
    dlg_->setParent(nullptr);
}

// The test object takes a zq::Core at construction, which this macro supplies before running the
// slots.
ZQ_CORE_TEST_MAIN(TestDestinationDlg)
#include "tst_destinationdlg.moc"
