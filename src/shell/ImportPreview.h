#pragma once

#include "data/csv_import.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class TTextRows;
class QToolButton;

// What an import would do, before anything changes: the new draws, the draws the
// list already holds as they are, the conflicts (held and imported numbers side by side,
// each with its choice: keep held or take imported) and the rejected rows with their
// line numbers and reasons. Import writes the new draws and the conflicts taken. The draws
// held as they are are listed collapsed, opened by their button. A file without a bonus
// ball column shows only that, and Import stays off (the default game only). For another
// game the numbers show its bonus balls and extras by name, and the preview names the
// columns of the file it does not import.
class TImportPreview : public QDialog {
    Q_OBJECT
public:
    TImportPreview(TImportPlan plan, const QString &fileName, QWidget *parent = nullptr);
    ~TImportPreview() override;

    QLabel *lbl_summary = nullptr;
    QLabel *lbl_new = nullptr;
    QTableView *grid_new = nullptr;
    QToolButton *btn_identical = nullptr;     // shows or hides grid_identical
    QTableView *grid_identical = nullptr;     // hidden until asked for
    QLabel *lbl_conflicts = nullptr;
    QTableView *grid_conflicts = nullptr;     // last column: "Take imported", checkable
    QPushButton *btn_keep_all = nullptr;
    QPushButton *btn_take_all = nullptr;
    QLabel *lbl_rejected = nullptr;
    QTableView *grid_rejected = nullptr;
    QLabel *lbl_ignored = nullptr;            // another game's columns not imported; hidden where none
    QLabel *lbl_save = nullptr;
    QPushButton *btn_import = nullptr;
    QPushButton *btn_cancel = nullptr;

    // Whether conflict i (in the plan's order) takes the imported numbers.
    bool TakeImported(size_t conflict) const;
    void SetTakeImported(size_t conflict, bool take);
    // The draws Import writes: the new ones and the conflicts taken, in draw order.
    std::vector<TImportedDraw> DrawsToWrite() const;

    // The rejected rows listed at most; the summary counts them all.
    static constexpr size_t MaxListedRejected = 10000;

    // The numbers as the preview shows them: "3 9 17 28 33 41 + 12".
    static QString NumbersText(const std::vector<int16_t> &numbers);
    // Another game's line of a draw in its places, by the draw's era:
    // "4 16 23 38 41 49 + 12, Superzahl 7" (the bonus shown where the era draws one).
    static QString NumbersText(const std::vector<int16_t> &numbers, int draw);

private:
    void UpdateImportButton();

    TImportPlan plan_;
    TTextRows *conflictRows_ = nullptr;
    std::vector<char> take_;   // a conflict's tick: take the imported numbers
    bool identicalFitted_ = false;   // grid_identical's columns fitted to its rows
};
