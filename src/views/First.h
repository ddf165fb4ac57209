#pragma once

#include "controls/Exportable.h"
#include "platform/Form.h"

#include <QPointer>
#include <QWidget>

class TPanel;
class TBitBtn;
class TProgressBar;
class TRepeatGrid;
class QLabel;

// The First Appearance window: every draw with, for each of its balls, the draw in
// which that ball's number was drawn for the first time. Calculate recomputes it from
// the current results; a click on a row selects the same draw in the Drawn Numbers window.
class Tfrm_first : public TForm, public IExportable {
    Q_OBJECT
public:
    explicit Tfrm_first(QWidget *parent = nullptr);

    // Controls, by their names.
    TPanel *Panel1 = nullptr;
    TPanel *Panel2 = nullptr;
    TBitBtn *btn_first_calculate = nullptr;
    TProgressBar *progress_first = nullptr;
    TPanel *Panel3 = nullptr;
    QLabel *Label2 = nullptr;
    TRepeatGrid *grid_first = nullptr;

    // Handlers, run inside the default exception handler when raised by their events.
    void LayoutColumns();
    void Panel3Resize();
    void btn_first_calculateClick();
    void grid_firstClick();

    // What File, Export and Save Picture write.
    TExportTable ExportTable() const override;

protected:
    void FormCreate() override;
};

extern QPointer<Tfrm_first> frm_first;
