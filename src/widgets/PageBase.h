#pragma once

// What every page and sub-dialog stands on: the core and the edit path it was
// handed, the current processor's record, retranslation when the language
// changes, and a full redraw when the record as a whole is replaced (a
// read-back ended, another processor became current, a project was opened).

#include "EditPath.h"

#include <QVariant>
#include <QWidget>

struct MachineData;

namespace zq {

class Core;
class RecordEvents;

class PageBase : public QWidget
{
    Q_OBJECT
public:
    PageBase(Core &core, EditPath &edits, QWidget *parent = nullptr);
    ~PageBase() override;

    Core &GetCore() const { return core_; }
    EditPath &Edits() const { return edits_; }
    // Redraws everything from the record (the main window's full refresh
    // after a project replaced it).
    void RefreshFromRecord() { RefreshAll(); }

protected:
    // What happened to the record: what a page listens to.
    RecordEvents &Events() const;
    // The current processor's record (the default record while none is current).
    MachineData &Data() const;

    // The page's texts in the new language (ui->retranslateUi and texts set in code).
    virtual void Retranslate() {}
    // The whole record may have changed: redraw everything from it.
    virtual void RefreshAll() {}

    void changeEvent(QEvent *event) override;

private:
    Core &core_;
    EditPath &edits_;
};

// A sub-dialog or page drawn without the window system's frame, its rounded
// corners on a transparent background.
void SetUpFrameless(QWidget *widget);

// Sets a dynamic property the style sheets select on (for example
// [state="online"]) and has the style look at the widget again. Colours and
// states live in res/qss, never in C++.
void SetStyleState(QWidget *widget, const char *property, const QVariant &value);

} // namespace zq
