/*
 * Draws the layout canvas: a dotted background holding two lists of child cells, outputs and
 * layers. The operator drags and resizes the cells, nudges them with the arrow keys, and creates
 * layers by dropping input tiles. Cells come from createCell and are kept by index in outputs_ and
 * layers_. Outputs show as widgets in the output view and as dashed frames painted in the layer
 * view, while layers show only while layersShown_ is set. Mouse events reach cells through
 * eventFilter, drag geometry comes from DragStep, and finished moves leave as signals in device
 * pixels. Most Set* methods queue processor reports through afterDrag during a drag and replay
 * them on release or cancel.
 */
#include "PaintCellCtrl.h"

#include "MachineData.h"
#include "StyleLoader.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtEndian>

#include <algorithm>

using namespace zq::layout;

namespace {

// The MIME format an input tile's drag carries; drags without it are refused.
constexpr char kInfoFormat[] = "INFO";
constexpr char kLayoutStyleSheet[] = ":/res/qss/layout.qss";
// ReadInfo rejects payloads shorter than this.
constexpr int kInfoSize = 20;
constexpr int kInitialCells = 4;
// Initial output i starts at (80·i, 400·i) in device pixels, so output 2 covers (160, 800) to
// (2079, 1879).
constexpr int kCascadeX = 80;
constexpr int kCascadeY = 400;
// ensureOutput and ensureLayer return null for any index from 16 on.
constexpr int kMaxCells = 16; // far above any processor's count; guards a stray index
constexpr int kFrameCaptionX = 5;
constexpr int kFrameCaptionY = 15;
constexpr int kFrameCaptionPoints = 12;
constexpr int kFrameCaptionWeight = 80;

// The rectangle that outputs made by ensureOutput start with.
const QRect kDefaultOutputRect(0, 0, 1920, 1080);

// The drop payload an input tile writes (20 bytes, little-endian).
struct InfoPayload {
    int inputId = 0;
    int areaId = 0;
    bool bLR = false;
    int inputType = -1;
};

bool ReadInfo(const QByteArray &bytes, InfoPayload *out)
{
    // A short payload is refused, so the reads below stay inside the buffer.
    if (bytes.size() < kInfoSize)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    // Fields are read at offsets 0, 8, 12 and 16; the other bytes are not read.
    out->inputId = qFromLittleEndian<qint32>(p + 0);
    out->areaId = qFromLittleEndian<qint32>(p + 8);
    // Any non-zero byte counts as true.
    out->bLR = p[12] != 0;
    out->inputType = qFromLittleEndian<qint32>(p + 16);
    return true;
}

} // namespace

PaintCellCtrl::PaintCellCtrl(QWidget *parent, double scale) : QWidget(parent), sx_(scale), sy_(scale)
{
    setObjectName(QStringLiteral("PaintCellCtrl"));
    // The cells paint with the colours of the layout style sheet.
    zq::InitWidgetResources();
    zq::LoadWidgetStyle(this, QString::fromLatin1(kLayoutStyleSheet));
    setAttribute(Qt::WA_TranslucentBackground);
    // Drops open layers; strong focus lets arrow keys reach keyPressEvent.
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Single-shot and restarted by each arrow key, so finishNudge sends the rectangle once,
    // kNudgeSettleMs after the last key.
    nudgeTimer_.setSingleShot(true);
    nudgeTimer_.setInterval(kNudgeSettleMs);
    connect(&nudgeTimer_, &QTimer::timeout, this, &PaintCellCtrl::finishNudge);

    // Four outputs are made on, with output 0 selected.
    for (int i = 0; i < kInitialCells; ++i) {
        PicVideoCell *cell = createCell(true);
        cell->SetCaption(OutputCaption(i));
        // Right and bottom are inclusive: 0 to 1919 is 1920 pixels wide.
        cell->SetRealRect(kCascadeX * i, kCascadeY * i, kCascadeX * i + 1919, kCascadeY * i + 1079);
        cell->SetOn(true);
        cell->SetSelected(i == 0);
        updateVisible(cell);
    }
    // The four layers start on input 0, area 0, and are not switched on here.
    for (int i = 0; i < kInitialCells; ++i) {
        PicVideoCell *cell = createCell(false);
        cell->SetInput(0, 0);
        cell->SetInputKind(false, QString());
        cell->SetCaption(LayerCaption(i, 0, 0, false, QString()));
        cell->SetRealRect(0, 0, 1919, 1079);
        updateVisible(cell);
    }
}

PicVideoCell *PaintCellCtrl::createCell(bool isWnd)
{
    QList<PicVideoCell *> &list = isWnd ? outputs_ : layers_;
    // The index is the list size; cells are only appended, so Index() stays equal to the cell's
    // position in its list.
    auto *cell = new PicVideoCell(isWnd, list.size(), this);
    cell->SetScale(sx_, sy_);
    cell->setMouseTracking(true);
    // Routes the cell's mouse events to onPress, onMove, onRelease and onDoubleClick.
    cell->installEventFilter(this);
    // Hidden until updateVisible shows it.
    cell->hide();
    connect(cell, &PicVideoCell::SigCellOff, this, &PaintCellCtrl::On_SigCellOff);
    // Layers stay above the outputs whatever order they are made in.
    if (isWnd) {
        // A new child widget stacks above its siblings, so every layer is raised again.
        for (PicVideoCell *layer : layers_)
            layer->raise();
    }
    list.append(cell);
    return cell;
}

PicVideoCell *PaintCellCtrl::ensureOutput(int idx)
{
    if (idx < 0 || idx >= kMaxCells)
        return nullptr;
    // Creates every missing output up to idx: with 4 outputs, idx 6 makes outputs 4, 5 and 6, none
    // of them switched on.
    while (outputs_.size() <= idx) {
        PicVideoCell *cell = createCell(true);
        cell->SetCaption(OutputCaption(cell->Index()));
        cell->SetRealRect(kDefaultOutputRect);
    }
    return outputs_[idx];
}

PicVideoCell *PaintCellCtrl::ensureLayer(int idx)
{
    if (idx < 0 || idx >= kMaxCells)
        return nullptr;
    if (idx < layers_.size())
        return layers_[idx];
    // A missing layer takes the next free number.
    return createCell(false);
}

void PaintCellCtrl::updateVisible(PicVideoCell *cell)
{
    // An output shows only in the output view and a layer only while layersShown_ is set; both
    // must also be on and not hidden.
    const bool viewShows = cell->IsWnd() ? !layerView_ : layersShown_;
    cell->setVisible(cell->IsOn() && !cell->IsHidden() && viewShows);
}

void PaintCellCtrl::applyRect(PicVideoCell *cell, const QRect &rect)
{
    // The operator's drag of this cell was just sent; the report it answers
    // will follow, and the older one would only make the cell jump back.
    if (cell == supersededCell_)
        return;
    cell->SetRealRect(rect);
}

void PaintCellCtrl::afterDrag(std::function<void()> op)
{
    // While a cell is dragged, the op waits in afterDrag_ with its captured values; otherwise it
    // runs at once.
    if (dragCell_) {
        afterDrag_.append(std::move(op));
        return;
    }
    op();
}

void PaintCellCtrl::SetOutputCell(const QRect &rect, int idx, bool on)
{
    afterDrag([=] {
        PicVideoCell *cell = ensureOutput(idx);
        if (!cell)
            return;
        // Switching an output off changes neither the selection nor any signal.
        if (!on) {
            cell->SetOn(false);
            cell->hide();
            outputChanged(cell);
            return;
        }
        // Only one output stays selected.
        for (PicVideoCell *o : outputs_)
            o->SetSelected(false);
        applyRect(cell, rect);
        cell->SetOn(true);
        cell->SetSelected(true);
        updateVisible(cell);
        outputChanged(cell);
        // Reported like a click, so listeners select this output.
        emit SigClickOutputCell(idx);
    });
}

void PaintCellCtrl::SetLayerCell(const QRect &rect, int idx, bool on, int inputId, int areaId, bool bLR,
                                 int inputType, bool emitSignals)
{
    afterDrag([=] {
        PicVideoCell *cell = ensureLayer(idx);
        if (!cell)
            return;
        // n can differ from idx when ensureLayer has just created the cell.
        const int n = cell->Index();
        if (!on) {
            const bool wasOn = cell->IsOn();
            cell->SetOn(false);
            cell->hide();
            // An off report emits SigLayerCellOnOff only when the layer was on and the caller
            // asked for signals.
            if (emitSignals && wasOn)
                On_SigCellOff(n, false);
            return;
        }
        for (PicVideoCell *l : layers_)
            l->SetSelected(false);
        const QString typeName = InputTypeText(inputType);
        cell->SetInputKind(bLR, typeName);
        cell->SetCaption(LayerCaption(n, inputId, areaId, bLR, typeName));
        applyRect(cell, rect);
        cell->SetScale(sx_, sy_);
        cell->SetOn(true);
        cell->SetInput(inputId, areaId);
        cell->SetSelected(true);
        updateVisible(cell);
        emit SigClickLayerCell(n);
        emit ClickCellEvent(inputId, areaId);
        if (emitSignals) {
            emit SigMouseMoveLayerCell(cell->RealRect());
            emit SigLayerCellOnOff(n, true);
        }
    });
}

void PaintCellCtrl::SetOutputRect(int idx, const QRect &rect)
{
    afterDrag([=] {
        if (PicVideoCell *cell = OutputCell(idx)) {
            applyRect(cell, rect);
            outputChanged(cell);
        }
    });
}

void PaintCellCtrl::outputChanged(PicVideoCell *cell)
{
    // The whole canvas is repainted, so the cell itself is not needed.
    Q_UNUSED(cell);
    // A hidden output's geometry follows its rectangle, but only the canvas
    // paints its frame: the whole canvas is painted again (the old frame
    // must go as well as the new one appear).
    if (layerView_)
        update();
}

void PaintCellCtrl::SetLayerRect(int idx, const QRect &rect)
{
    afterDrag([=] {
        if (PicVideoCell *cell = LayerCell(idx))
            applyRect(cell, rect);
    });
}

void PaintCellCtrl::SetLayerLimitRect(int idx, const QRect &rect)
{
    afterDrag([=] {
        if (PicVideoCell *cell = LayerCell(idx))
            cell->SetLimitRect(rect);
    });
}

void PaintCellCtrl::SetLayerSizeLocked(int idx, bool locked)
{
    // Applied at once, not queued behind a drag.
    if (PicVideoCell *cell = LayerCell(idx))
        cell->SetSizeLocked(locked);
}

void PaintCellCtrl::SetLayerNote(int idx, const QString &text)
{
    if (PicVideoCell *cell = LayerCell(idx))
        cell->SetNote(text);
}

void PaintCellCtrl::SetCellHidden(int idx, bool hidden, bool isWnd)
{
    // isWnd chooses the list: true for outputs, false for layers.
    PicVideoCell *cell = isWnd ? OutputCell(idx) : LayerCell(idx);
    if (!cell)
        return;
    cell->SetHidden(hidden);
    updateVisible(cell);
}

void PaintCellCtrl::SetScale(double sx, double sy)
{
    // Queued behind a drag, so sx_ and sy_ stay fixed for every DragStep of that drag.
    afterDrag([=] {
        sx_ = sx;
        sy_ = sy;
        for (PicVideoCell *cell : outputs_)
            cell->SetScale(sx, sy);
        for (PicVideoCell *cell : layers_)
            cell->SetScale(sx, sy);
        update();
    });
}

void PaintCellCtrl::EnterOutputView()
{
    // Layers are not touched; only outputs switch between widgets and painted frames.
    layerView_ = false;
    for (PicVideoCell *cell : outputs_)
        updateVisible(cell);
    update();
}

void PaintCellCtrl::EnterLayerView()
{
    layerView_ = true;
    for (PicVideoCell *cell : outputs_)
        updateVisible(cell);
    update();
}

void PaintCellCtrl::ShowLayerCells()
{
    layersShown_ = true;
    for (PicVideoCell *cell : layers_)
        updateVisible(cell);
}

void PaintCellCtrl::HideLayerCells()
{
    layersShown_ = false;
    for (PicVideoCell *cell : layers_)
        updateVisible(cell);
}

void PaintCellCtrl::EmitSelection()
{
    // Re-emits the selection of the list the current view edits.
    if (layerView_) {
        for (PicVideoCell *cell : layers_) {
            if (cell->IsSelected())
                emit SigClickLayerCell(cell->Index());
        }
    } else {
        for (PicVideoCell *cell : outputs_) {
            if (cell->IsSelected())
                emit SigClickOutputCell(cell->Index());
        }
    }
}

void PaintCellCtrl::RetranslateCaptions()
{
    for (PicVideoCell *cell : outputs_)
        cell->SetCaption(OutputCaption(cell->Index()));
    for (PicVideoCell *cell : layers_)
        cell->SetCaption(
            LayerCaption(cell->Index(), cell->InputId(), cell->AreaId(), cell->IsLR(), cell->TypeName()));
}

void PaintCellCtrl::OnChangeCellInput(int id, int AreadId, bool bLR, QString TypeStr)
{
    // Only the first selected layer changes; with none selected nothing happens.
    for (PicVideoCell *cell : layers_) {
        if (cell->IsSelected()) {
            On_ChangeInputSrcEvent(cell->Index(), id, AreadId, bLR, TypeStr, true);
            return;
        }
    }
}

void PaintCellCtrl::On_ChangeInputSrcEvent(int idx, int id, int AreadId, bool bLR, QString TypeStr,
                                           bool SendCmd)
{
    PicVideoCell *cell = LayerCell(idx);
    if (!cell)
        return;
    cell->SetInput(id, AreadId);
    cell->SetInputKind(bLR, TypeStr);
    cell->SetCaption(LayerCaption(idx, id, AreadId, bLR, TypeStr));
    // Only the selected-layer path sends a command; the five-argument overload passes false, so a
    // processor report is not echoed back.
    if (SendCmd)
        emit SigLayerInputSrcChange(idx, id, AreadId);
}

void PaintCellCtrl::On_ChangeInputSrcEvent(int idx, int id, int AreadId, bool bLR, QString TypeStr)
{
    On_ChangeInputSrcEvent(idx, id, AreadId, bLR, TypeStr, false);
}

void PaintCellCtrl::On_SigSelectOpCell(int idx)
{
    // An unknown index leaves the selection unchanged.
    if (!OutputCell(idx))
        return;
    for (PicVideoCell *cell : outputs_)
        cell->SetSelected(cell->Index() == idx);
}

void PaintCellCtrl::On_SigSelectLayerCell(int idx)
{
    PicVideoCell *selected = LayerCell(idx);
    if (!selected)
        return;
    for (PicVideoCell *cell : layers_)
        cell->SetSelected(cell == selected);
    emit ClickCellEvent(selected->InputId(), selected->AreaId());
}

void PaintCellCtrl::On_SigCellOff(int idx, bool isWnd)
{
    if (isWnd)
        emit SigOutputCellOnOff(idx, false);
    else
        emit SigLayerCellOnOff(idx, false);
}

bool PaintCellCtrl::eventFilter(QObject *watched, QEvent *event)
{
    auto *cell = qobject_cast<PicVideoCell *>(watched);
    // Events of other objects go to the default handling.
    if (!cell || cell->parentWidget() != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        onPress(cell, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        onMove(cell, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        onRelease(cell, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            onDoubleClick(cell);
        break;
    default:
        break;
    }
    // Events are never consumed, so the cell still receives them.
    return QWidget::eventFilter(watched, event);
}

void PaintCellCtrl::onPress(PicVideoCell *cell, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release of the last drag went elsewhere.
    if (dragCell_)
        CancelDrag();
    // A pending nudge is sent before the new press.
    if (nudgeCell_)
        finishNudge();
    // RegionNone means the press selects the cell without starting a drag.
    const int region = RegionAt(cell->size(), event->pos(), cell->IsSizeLocked());
    cell->SetPressPoint(event->pos());
    cell->SetDragRegion(region);
    cell->setCursor(CursorFor(region));
    dragMoved_ = false;
    if (region != RegionNone) {
        dragCell_ = cell;
        // Deltas are measured in canvas coordinates from this anchor.
        dragAnchor_ = mapFromGlobal(event->globalPos());
        // CancelDrag puts the cell back to this rectangle.
        dragStart_ = cell->RealRect();
    }
    setFocus(Qt::MouseFocusReason);
    QList<PicVideoCell *> &list = cell->IsWnd() ? outputs_ : layers_;
    for (PicVideoCell *c : list)
        c->SetSelected(c == cell);
    if (cell->IsWnd()) {
        emit SigClickOutputCell(cell->Index());
    } else {
        emit SigClickLayerCell(cell->Index());
        emit ClickCellEvent(cell->InputId(), cell->AreaId());
    }
}

void PaintCellCtrl::onMove(PicVideoCell *cell, QMouseEvent *event)
{
    // A move without the button during a drag: its release was lost.
    if (dragCell_ && !(event->buttons() & Qt::LeftButton))
        CancelDrag();
    // Without a drag region or a held button, the move only updates the hover cursor.
    if (cell->DragRegion() == RegionNone || !(event->buttons() & Qt::LeftButton)) {
        if (!(event->buttons() & Qt::LeftButton))
            cell->setCursor(CursorFor(RegionAt(cell->size(), event->pos(), cell->IsSizeLocked())));
        return;
    }
    DragInput in;
    in.frame = cell->geometry();
    in.device = cell->RealRect();
    in.region = cell->DragRegion();
    in.delta = mapFromGlobal(event->globalPos()) - dragAnchor_;
    in.limitWidget = cell->LimitRectWidget();
    in.limitDevice = cell->LimitRect();
    in.sx = sx_;
    in.sy = sy_;
    in.others = snapTargets(cell);
    const DragResult r = DragStep(in);
    // The anchor moves only by the part of the delta DragStep applied, so the rest counts again in
    // the next step.
    dragAnchor_ += r.applied;
    cell->SetSnapEdge(r.snapEdge);
    // Only a changed result marks the drag as moved, so a click without motion sends nothing on
    // release.
    if (r.device != in.device || r.widget != in.frame) {
        cell->SetRealRect(r.device);
        cell->setGeometry(r.widget);
        cell->update();
        dragMoved_ = true;
    }
}

void PaintCellCtrl::onRelease(PicVideoCell *cell, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || cell->DragRegion() == RegionNone)
        return;
    cell->SetDragRegion(RegionNone);
    cell->SetSnapEdge(SnapNone);
    cell->setCursor(Qt::ArrowCursor);
    cell->update();
    dragCell_ = nullptr;
    const bool moved = dragMoved_;
    dragMoved_ = false;
    if (moved) {
        // The rectangle is sent first. Marking the cell lets applyRect skip any older queued
        // report for it, and the mark is cleared after the flush.
        emitRect(cell);
        supersededCell_ = cell;
    }
    flushAfterDrag();
    supersededCell_ = nullptr;
}

void PaintCellCtrl::flushAfterDrag()
{
    // Reports that came in during the drag, in the order they came.
    const QList<std::function<void()>> pending = std::move(afterDrag_);
    afterDrag_.clear();
    for (const auto &op : pending)
        op();
}

void PaintCellCtrl::CancelDrag()
{
    PicVideoCell *cell = dragCell_;
    if (!cell)
        return;
    dragCell_ = nullptr;
    dragMoved_ = false;
    cell->SetDragRegion(RegionNone);
    cell->SetSnapEdge(SnapNone);
    cell->setCursor(Qt::ArrowCursor);
    cell->SetRealRect(dragStart_);
    cell->update();
    // An output's frame may be painted in the layer view, so the canvas repaints.
    if (cell->IsWnd())
        outputChanged(cell);
    flushAfterDrag();
}

void PaintCellCtrl::onDoubleClick(PicVideoCell *cell)
{
    // Outputs and size-locked layers ignore a double-click.
    if (cell->IsWnd() || cell->IsSizeLocked())
        return;
    QVector<FitOutput> outputs;
    for (PicVideoCell *o : outputs_) {
        // Only outputs that are on are fit targets, each given with its widget and device
        // rectangles.
        if (o->IsOn())
            outputs.append({DeviceToWidget(o->RealRect(), sx_, sy_), o->RealRect()});
    }
    const FitResult r = FitOnDoubleClick(cell->geometry(), cell->RealRect(), cell->PrevRealRect(),
                                         cell->LimitRect(), outputs);
    if (!r.applies)
        return;
    cell->SetRealRect(r.device);
    // The fitted rectangle is sent at once, without waiting for a release.
    emit SigMouseMoveLayerCell(cell->RealRect());
}

QVector<SnapTarget> PaintCellCtrl::snapTargets(const PicVideoCell *moving) const
{
    QVector<SnapTarget> targets;
    // Outputs count while on, also as the frames of the layer view; layers
    // only where the operator sees them.
    for (PicVideoCell *o : outputs_) {
        // In the layer view outputs are hidden widgets painted as frames, so they are tested with
        // IsHidden rather than isVisible.
        if (o != moving && o->IsOn() && !o->IsHidden())
            targets.append({o->geometry(), o->RealRect()});
    }
    for (PicVideoCell *l : layers_) {
        if (l != moving && l->IsOn() && l->isVisible())
            targets.append({l->geometry(), l->RealRect()});
    }
    return targets;
}

void PaintCellCtrl::emitRect(PicVideoCell *cell)
{
    if (cell->IsWnd())
        emit SigMouseMoveOPCell(cell->Index(), cell->RealRect());
    else
        emit SigMouseMoveLayerCell(cell->RealRect());
}

QRect PaintCellCtrl::canvasDeviceBounds() const
{
    // The canvas counts as at least kMaxSize each way before scaling; with width 1000 above
    // kMaxSize and sx_ 2.0, bounds are 2000 wide.
    const int w = std::max(width(), int(PicVideoCell::kMaxSize));
    const int h = std::max(height(), int(PicVideoCell::kMaxSize));
    return QRect(0, 0, int(w * sx_), int(h * sy_));
}

PicVideoCell *PaintCellCtrl::nudgeTarget() const
{
    // While layers are shown, only a selected visible layer is nudged, even in the output view.
    if (layersShown_) {
        for (PicVideoCell *l : layers_) {
            if (l->IsSelected() && l->isVisible())
                return l;
        }
        return nullptr;
    }
    // In the layer view with layers hidden, nothing is nudged.
    if (layerView_)
        return nullptr;
    for (PicVideoCell *o : outputs_) {
        if (o->IsSelected() && o->isVisible())
            return o;
    }
    return nullptr;
}

void PaintCellCtrl::keyPressEvent(QKeyEvent *event)
{
    QPoint dir;
    switch (event->key()) {
    case Qt::Key_Left:
        dir = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        dir = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        dir = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        dir = QPoint(0, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // No nudging while a drag is in progress.
    PicVideoCell *target = dragCell_ ? nullptr : nudgeTarget();
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Moving to another cell sends the previous cell's rectangle first.
    if (nudgeCell_ && nudgeCell_ != target)
        finishNudge();
    nudgeCell_ = target;
    const int step = (event->modifiers() & Qt::ShiftModifier) ? kNudgeShiftStep : kNudgeStep;
    // NudgeRect works with the cell's limit rectangle and the canvas bounds.
    target->SetRealRect(NudgeRect(target->RealRect(), dir * step, target->LimitRect(), canvasDeviceBounds()));
    // Holding a key sends the rectangle only once, after the keys stop.
    nudgeTimer_.start();
    event->accept();
}

void PaintCellCtrl::finishNudge()
{
    nudgeTimer_.stop();
    PicVideoCell *cell = nudgeCell_;
    nudgeCell_ = nullptr;
    if (cell)
        emitRect(cell);
}

void PaintCellCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kInfoFormat))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PaintCellCtrl::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kInfoFormat))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PaintCellCtrl::dropEvent(QDropEvent *event)
{
    InfoPayload info;
    if (!event->mimeData()->hasFormat(QLatin1String(kInfoFormat)) ||
        !ReadInfo(event->mimeData()->data(QLatin1String(kInfoFormat)), &info)) {
        event->ignore();
        return;
    }
    // Layers are opened only where the operator sees them, and only with an
    // input the processor has.
    if (!layersShown_ || !DropInputValid(info.inputId, info.areaId)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // At maxLayerCount_ layers on, the drop is still accepted but opens nothing.
    const int onCount =
        int(std::count_if(layers_.begin(), layers_.end(), [](PicVideoCell *l) { return l->IsOn(); }));
    if (onCount >= maxLayerCount_)
        return;
    // Reuses the lowest-indexed layer that is off; a new one is made only when every layer is on.
    PicVideoCell *cell = nullptr;
    for (PicVideoCell *l : layers_) {
        if (!l->IsOn()) {
            cell = l;
            break;
        }
    }
    if (!cell)
        cell = createCell(false);
    const int n = cell->Index();
    const QString typeName = InputTypeText(info.inputType);
    cell->SetInput(info.inputId, info.areaId);
    cell->SetInputKind(info.bLR, typeName);
    cell->SetCaption(LayerCaption(n, info.inputId, info.areaId, info.bLR, typeName));
    // DropRect places the layer at the drop point, scaled to device pixels and bounded by the
    // cell's limit rectangle.
    cell->SetRealRect(DropRect(event->pos(), sx_, sy_, cell->LimitRect()));
    cell->SetOn(true);
    for (PicVideoCell *l : layers_)
        l->SetSelected(l == cell);
    updateVisible(cell);
    emit SigClickLayerCell(n);
    emit ClickCellEvent(info.inputId, info.areaId);
    emit SigLayerInputSrcChange(n, info.inputId, info.areaId);
    emit SigMouseMoveLayerCell(cell->RealRect());
    emit SigLayerCellOnOff(n, true);
}

void PaintCellCtrl::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect area = event->rect();
    p.fillRect(area,
               backgroundColor_.isValid() ? backgroundColor_ : zq::PaletteColor(QStringLiteral("black")));
    p.setPen(dotColor_.isValid() ? dotColor_ : zq::PaletteColor(QStringLiteral("white")));
    // Dots sit on multiples of kDotSpacing: with spacing 10, an area starting at x 37 draws its
    // first dot at 30.
    const int x0 = area.left() - area.left() % kDotSpacing;
    const int y0 = area.top() - area.top() % kDotSpacing;
    for (int y = y0; y <= area.bottom(); y += kDotSpacing) {
        for (int x = x0; x <= area.right(); x += kDotSpacing)
            p.drawPoint(x, y);
    }
    // In the output view the cells are child widgets, so only the dots are painted here.
    if (!layerView_)
        return;
    p.setFont(zq::UiFont(kFrameCaptionPoints, kFrameCaptionWeight));
    for (PicVideoCell *o : outputs_) {
        if (!o->IsOn() || o->IsHidden())
            continue;
        const QRect g = o->geometry();
        // The area is widened by one pixel each side so a frame lying on its border is still
        // drawn.
        if (!g.intersects(area.adjusted(-1, -1, 1, 1)))
            continue;
        p.setPen(QPen(frameColor_, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(g);
        p.setPen(frameCaptionColor_);
        p.drawText(g.left() + kFrameCaptionX, g.top() + kFrameCaptionY, o->Caption());
    }
}
