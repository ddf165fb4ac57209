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

// The Last Drawn window: every draw with, for each of its balls, how many draws ago
// that ball's number had last been drawn. Calculate recomputes it from the current
// results; a click on a row selects the same draw in the Drawn Numbers window.
class Tfrm_last : public TForm, public IExportable {
    Q_OBJECT
public:
    explicit Tfrm_last(QWidget *parent = nullptr);

    // Controls, by their names.
    TPanel *Panel1 = nullptr;
    TPanel *Panel2 = nullptr;
    TBitBtn *btn_calc_previous = nullptr;
    TProgressBar *Progress_last = nullptr;
    TPanel *Panel3 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label6 = nullptr;
    TRepeatGrid *grid_previous = nullptr;

    // Handlers, run inside the default exception handler when raised by their events.
    void LayoutColumns();
    void Panel3Resize();
    void btn_calc_previousClick();
    void grid_previousClick();

    // What File, Export and Save Picture write.
    TExportTable ExportTable() const override;

protected:
    void FormCreate() override;
};

extern QPointer<Tfrm_last> frm_last;
